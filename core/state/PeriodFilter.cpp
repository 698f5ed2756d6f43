/*
 * Turns a period kind and the dates in HandOver.Period into first and last days and localised
 * captions. BuildPeriodFilter takes the days from PeriodBounds and joins looked-up texts with the
 * value from periodValue; PeriodToolTip composes its text the same way without the days. Both read
 * HandOver.Period when called, so an earlier result does not follow a later change of the working
 * date or range.
 */
#include "core/state/PeriodFilter.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"

namespace brivna {

// Shifts the day of the year by the weekday of 1 January, so the number steps up on Mondays. 1
// January 2009 was a Thursday (4): Sunday 4 January gives (3 + 3) / 7 + 1 = 1, Monday 5 January (4
// + 3) / 7 + 1 = 2. This is not the ISO week number.
int WeekOfYear(const QDate& date)
{
    const QDate first(date.year(), 1, 1);
    return (date.dayOfYear() - 1 + first.dayOfWeek() - 1) / 7 + 1;
}

std::pair<QDate, QDate> PeriodBounds(PeriodKinds kind, const QDate& d, const QDate& from, const QDate& to)
{
    switch (kind) {
    case PeriodKinds::Day:
        return {d, d};
    case PeriodKinds::Week: {
        const QDate monday = d.addDays(1 - d.dayOfWeek());
        const QDate sunday = monday.addDays(6);
        // Cut to d's own year, as WeekOfYear restarts there: for 1 January 2009 the Monday is 29
        // December 2008, so the period runs from 1 to 4 January.
        return {std::max(monday, QDate(d.year(), 1, 1)), std::min(sunday, QDate(d.year(), 12, 31))};
    }
    case PeriodKinds::Month:
        return {QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())};
    case PeriodKinds::Quarter: {
        // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, hence
        // 1 July to 30 September.
        const int firstMonth = (d.month() - 1) / 3 * 3 + 1;
        const QDate start(d.year(), firstMonth, 1);
        return {start, start.addMonths(3).addDays(-1)};
    }
    case PeriodKinds::Year:
        return {QDate(d.year(), 1, 1), QDate(d.year(), 12, 31)};
    case PeriodKinds::Range:
        return {from, to};
    default:
        return {};
    }
}

namespace {

QString text(const char* key) { return GetText(QString::fromLatin1(key)); }

// Caption keys by period kind 0..6.
const char* const whenKeys[] = {nullptr, "Module114", "Module116", "Module118", "Module120", "Module122", "Module124"};
const char* const textKeys[] = {"Module113", "Module115", "Module117", "Module119",
                                "Module121", "Module123", "Module125"};
const char* const tipKeys[] = {"Module146", "Module147", "Module148", "Module149",
                               "Module150", "Module151", "Module152"};
// Indexed by month minus one. May's key is out of sequence, so keys cannot be computed from the
// month.
const char* const monthKeys[] = {"Module127", "Module128", "Module129", "Module130", "Module156", "Module131",
                                 "Module132", "Module133", "Module134", "Module135", "Module136", "Module137"};

// The period's own part of the captions and the tool tip: what follows the
// leading words, for kinds 1 to 5 ("(week 23)" style numbers and names).
QString periodValue(PeriodKinds kind, const QDate& d)
{
    switch (kind) {
    case PeriodKinds::Day:
        return FormatDisplayDate(d);
    case PeriodKinds::Week:
        return QString::number(WeekOfYear(d));
    case PeriodKinds::Month:
        return GetMonthName(d.month());
    case PeriodKinds::Quarter:
        return QString::number((d.month() - 1) / 3 + 1);
    case PeriodKinds::Year:
        return QString::number(d.year());
    default:
        return {};
    }
}

}  // namespace

PeriodFilterRecord BuildPeriodFilter(PeriodKinds kind)
{
    PeriodFilterRecord f;
    // Must come before the key tables, which are indexed by the kind's number.
    if (kind < PeriodKinds::All || kind > PeriodKinds::Range)
        return f;
    const QDate d = HandOver.Period.WorkingDate;
    const QString t111 = text("Module111");
    const QString t112 = text("Module112");
    // Leaves First and Last null, and returns before whenKeys is read, whose entry for All is a
    // null pointer.
    if (kind == PeriodKinds::All) {
        f.WhenText = t111 + u' ';
        f.Text = t112 + u' ' + text(textKeys[0]);
        return f;
    }
    const auto [start, end] = PeriodBounds(kind, d, HandOver.Period.DateRangeFrom, HandOver.Period.DateRangeTo);
    f.First = start;
    f.Last = end;
    if (kind == PeriodKinds::Range) {
        const QString from = FormatDisplayDate(HandOver.Period.DateRangeFrom);
        f.WhenText = t111 + u' ' + text(whenKeys[int(PeriodKinds::Range)]) + u' ' + from;
        f.Text = t112 + u' ' + text(textKeys[int(PeriodKinds::Range)]) + u' ' + from + u' ' + text("Module155") + u' '
                 + FormatDisplayDate(HandOver.Period.DateRangeTo);
        return f;
    }
    const QString value = periodValue(kind, d);
    // The value follows the looked-up text directly and only the closing bracket is added, so any
    // space or opening bracket has to be in that text.
    f.WhenText = t111 + u' ' + text(whenKeys[int(kind)]) + value + u')';
    f.Text = t112 + QStringLiteral("  ") + text(textKeys[int(kind)]) + value + u')';
    return f;
}

QString PeriodToolTip(PeriodKinds kind)
{
    if (kind < PeriodKinds::All || kind > PeriodKinds::Range)
        return QString();
    const QString t112 = text("Module112");
    const QString own = text(tipKeys[int(kind)]);
    QString tip;
    if (kind == PeriodKinds::All)
        tip = t112 + u' ' + own;
    else if (kind == PeriodKinds::Range)
        tip = t112 + u' ' + own + u' ' + FormatDisplayDate(HandOver.Period.DateRangeFrom) + u' ' + text("Module155")
              + u' ' + FormatDisplayDate(HandOver.Period.DateRangeTo);
    else
        tip = t112 + u' ' + own + periodValue(kind, HandOver.Period.WorkingDate) + u')';
    return tip;
}

QString GetMonthName(int month) { return month >= 1 && month <= 12 ? text(monthKeys[month - 1]) : QString(); }

QString GetMonthName(const QString& dateOrMonth)
{
    // Three characters or more are read as a date, ISO first, then the default locale's short
    // format; anything shorter is taken as a month number.
    if (dateOrMonth.size() >= 3) {
        QDate date = QDate::fromString(dateOrMonth, Qt::ISODate);
        if (!date.isValid())
            date = QLocale().toDate(dateOrMonth, QLocale::ShortFormat);
        return date.isValid() ? GetMonthName(date.month()) : QString();
    }
    return GetMonthName(int(ReadLeadingNumber(dateOrMonth)));
}

}  // namespace brivna
