#include "mainwindow/NameDays.h"

#include "core/data/CoreQueries.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"

#include <QLocale>

namespace brivna {

namespace {

// The day of the year as the edition reads it before "day of the year": a
// plain number in Polish ("348 dzień roku"), an ordinal in English ("348th").
QString DayOfYearNumber(int day)
{
    const QString number = QString::number(day);
    if (Env.EditionLanguage != 2)
        return number;
    const int lastTwo = day % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return number + QStringLiteral("th");
    switch (day % 10) {
    case 1:
        return number + QStringLiteral("st");
    case 2:
        return number + QStringLiteral("nd");
    case 3:
        return number + QStringLiteral("rd");
    default:
        return number + QStringLiteral("th");
    }
}

}  // namespace

QString NameDaysCaption(const QDate& day)
{
    if (Database* db = SharedDatabase()) {
        if (const auto names = QueryNameDays(*db, day))
            SetupCopy.NameDays = *names;
    }
    QString weekday = QLocale().dayName(day.dayOfWeek(), QLocale::LongFormat);
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    QString caption = weekday + QStringLiteral(", ") + DayOfYearNumber(day.dayOfYear()) + u' '
                      + GetText(QStringLiteral("Module142"), QStringLiteral("dzień roku. Imieniny:"));
    if (Env.EditionLanguage == 1)
        caption += u' ' + SetupCopy.NameDays;
    return caption;
}

}  // namespace brivna
