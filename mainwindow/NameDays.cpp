#include "mainwindow/NameDays.h"

#include "core/data/CoreQueries.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"

#include <QLocale>

namespace brivna {

QString NameDaysCaption(const QDate& day)
{
    if (Database* db = SharedDatabase()) {
        if (const auto names = QueryNameDays(*db, day))
            SetupCopy.NameDays = *names;
    }
    QString weekday = QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat);
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    QString caption = weekday + QStringLiteral(", ") + QString::number(day.dayOfYear()) + u' ' +
                      GetText(QStringLiteral("Module142"), QStringLiteral("dzień roku. Imieniny:"));
    if (EditionLanguage == 1)
        caption += u' ' + SetupCopy.NameDays;
    return caption;
}

}  // namespace brivna
