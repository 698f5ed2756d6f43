/*
 * Splits a period into whole months and leftover days at its ends, and turns each portion into SQL
 * conditions. A caller cuts the period first, then builds a SELECT from the month condition and
 * one from each day range, and joins them so that no day is counted twice.
 */
#include "core/data/MonthlyTotals.h"

namespace brivna {

QString MonthKey(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM")); }

SqlCondition MonthlyCut::monthsIn(const QString& column) const
{
    SqlCondition condition;
    // Without this a cut with no whole month would give an empty condition, which selects every
    // month.
    if (!months)
        return " AND 1=0 ";
    // Keys compare correctly as text because year and month are zero-padded: 2024-09 sorts before
    // 2024-10.
    if (!months->first.isEmpty())
        condition += SqlCondition(QStringLiteral(" AND %1>=? ").arg(column), {months->first});
    if (!months->second.isEmpty())
        condition += SqlCondition(QStringLiteral(" AND %1<=? ").arg(column), {months->second});
    return condition;
}

SqlCondition MonthlyCut::daysIn(const QString& column, const std::pair<QDate, QDate>& range)
{
    return {QStringLiteral(" AND %1>=? AND %1<=? ").arg(column), {range.first, range.second}};
}

void AddUnionAll(SqlCondition& statement, const SqlCondition& select)
{
    statement += statement.isEmpty() ? select : SqlCondition(" UNION ALL ") + select;
}

// For 15 January to 10 March 2024 both bounds become 1 February, giving month 2024-02 and the days
// 15–31 January and 1–10 March.
MonthlyCut CutAtMonths(const QDate& first, const QDate& last)
{
    auto monthStart = [](const QDate& day) { return QDate(day.year(), day.month(), 1); };
    // The first day of the first whole month and of the last whole month.
    const QDate fromMonth = first.isNull() ? QDate() : first.day() == 1 ? first : monthStart(first).addMonths(1);
    const QDate toMonth = last.isNull()                      ? QDate()
                          : last.day() == last.daysInMonth() ? monthStart(last)
                                                             : monthStart(last).addMonths(-1);
    MonthlyCut cut;
    if (!fromMonth.isNull() && !toMonth.isNull() && fromMonth > toMonth) {
        // No whole month: the days of one month (none when the period runs
        // backwards), or of two split at the month's end.
        if (monthStart(first) >= monthStart(last)) {
            cut.days.push_back({first, last});
        } else {
            // From 15 January to 10 February, fromMonth is 1 February, so the ranges are 15–31
            // January and 1–10 February.
            cut.days.push_back({first, fromMonth.addDays(-1)});
            cut.days.push_back({fromMonth, last});
        }
        return cut;
    }
    cut.months = {fromMonth.isNull() ? QString() : MonthKey(fromMonth),
                  toMonth.isNull() ? QString() : MonthKey(toMonth)};
    // An open end has no cut month, hence the null check.
    if (!first.isNull() && first < fromMonth)
        cut.days.push_back({first, fromMonth.addDays(-1)});
    if (!last.isNull() && last > toMonth.addMonths(1).addDays(-1))
        cut.days.push_back({toMonth.addMonths(1), last});
    return cut;
}

}  // namespace brivna
