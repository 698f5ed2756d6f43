#pragma once
// Amount texts for tests that run in a "." and a "," locale: written with ","
// and turned into the current locale's form.

#include "core/state/SharedState.h"

#include <QLocale>
#include <QString>

namespace brivna::test {

inline QString inLocale(const char* text)
{
    QString s = QString::fromUtf8(text);
    return Env.DecimalSeparator == u',' ? s : s.replace(u',', u'.');
}

inline const QLocale pointAndCommaLocales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                               QLocale(QLocale::Polish, QLocale::Poland)};

}  // namespace brivna::test
