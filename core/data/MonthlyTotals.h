#pragma once
// A period cut for the monthly totals (see AccountTotals.h): its whole months
// are summed from the monthly rows, and only the days of the months that the
// period cuts at its ends are summed from the entries themselves. A month
// inside or a year then costs a few rows of totals, however many entries it
// holds, and all time the rows of the months the file spans.

#include "core/data/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brivna {

// The key of a month in the monthly totals: 'YYYY-MM'.
QString MonthKey(const QDate& day);

struct MonthlyCut {
    // The first and last whole month, as keys; an empty key leaves that end
    // open. None when the period holds no whole month.
    std::optional<std::pair<QString, QString>> months;
    // The days of the cut months, first and last both included: none, one
    // range (a period inside a month) or two (one at each end, or a period
    // across one month's end split there). Each range lies inside one month,
    // so its month's row of totals names every code and account it can hold.
    std::vector<std::pair<QDate, QDate>> days;

    // The whole months as a condition on a month column, beginning with " AND".
    SqlCondition monthsIn(const QString& column) const;
    // One range of days as a condition on a date column, beginning with " AND".
    static SqlCondition daysIn(const QString& column, const std::pair<QDate, QDate>& range);
};

// Adds a SELECT to a compound statement with UNION ALL (the first makes it).
void AddUnionAll(SqlCondition& statement, const SqlCondition& select);

// Cuts the days from first to last (both included); a null day leaves that
// end open, so two null days make all time.
MonthlyCut CutAtMonths(const QDate& first, const QDate& last);

}  // namespace brivna
