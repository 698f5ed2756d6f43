/*
 * Supplies starting values: the default colours, used by LoadSetup and InsertDefaultSetupRow, and
 * a blank hand-over state placed on one day.
 */
#include "core/state/SharedState.h"

namespace brivna {

ColourProfile DefaultColourProfile()
{
    ColourProfile p;
    p.tloaktywne = QStringLiteral("12303359");
    p.napisyaktywne = QStringLiteral("986895");
    p.przyciskiaktywne = QStringLiteral("16777139");
    p.etykietyaktywne = QStringLiteral("8454143");
    p.napisyetykietaktywne = QStringLiteral("4194304");
    p.listajeden = QStringLiteral("16777215");
    p.listadwa = QStringLiteral("10812380");
    p.tlonieaktywne = QStringLiteral("15724527");
    p.napisynieaktywne = QStringLiteral("986895");
    return p;
}

HandOverState FreshHandOver(const QDate& day)
{
    HandOverState fresh;
    // PeriodBounds calculates from these dates, so none may stay null; PeriodKind keeps its
    // default, All.
    fresh.Period.WorkingDate = fresh.Period.DateRangeFrom = fresh.Period.DateRangeTo = day;
    return fresh;
}

}  // namespace brivna
