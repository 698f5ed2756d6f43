#pragma once
// Periods around the working date: all time, day, week (Monday to Sunday, cut
// at the year's ends), month, quarter, year, or a date range: the first and
// last day and the captions.

#include "core/state/SharedState.h"

#include <QDate>
#include <QString>

namespace brivna {

// Week number of a date: weeks start on Monday, week 1 contains 1 January.
int WeekOfYear(const QDate& date);
// First and last day of the period of a kind around a date (Day to Year),
// or of the range (Range). Invalid dates for All or an unknown kind.
std::pair<QDate, QDate> PeriodBounds(PeriodKinds kind, const QDate& date, const QDate& from, const QDate& to);

// The period of a kind at WorkingDate (DateRangeFrom..DateRangeTo for Range):
// its first and last day (null for all time) and the two captions. An unknown
// kind gives an empty record.
PeriodFilterRecord BuildPeriodFilter(PeriodKinds kind);
// The tool tip of a period button: the period its kind would select; empty
// for an unknown kind.
QString PeriodToolTip(PeriodKinds kind);
// The localised name of a month: a date text ("2009-05-14") or a month number ("5").
QString GetMonthName(const QString& dateOrMonth);
QString GetMonthName(int month);

}  // namespace brivna
