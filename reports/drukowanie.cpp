#include "reports/drukowanie.h"

#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/ListQueries.h"
#include "core/data/Texts.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"

#include <QLocale>

#include <cstdlib>
#include <iterator>

namespace brivna {

void ReportBox::insertCell(QStringView text, int width)
{
    const qsizetype fill = std::max<qsizetype>(std::abs(width) - text.size(), 0);
    text_.appendPadded(width < 0 ? fill : 0, text, width > 0 ? fill : 0, bold_);
}

QString RunningNumber(qsizetype number) { return QString::number(number); }

QString AmountText(Cents cents)
{
    // The digits from the last, into a buffer long enough for any 64-bit amount.
    char16_t digits[32];
    char16_t* first = std::end(digits);
    Cents whole = cents < 0 ? -cents : cents;
    *--first = char16_t(u'0' + whole % 10);
    *--first = char16_t(u'0' + whole / 10 % 10);
    *--first = Env.DecimalSeparator.unicode();
    whole /= 100;
    do {
        *--first = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (cents < 0)
        *--first = u'-';
    return QString(reinterpret_cast<const QChar*>(first), std::end(digits) - first);
}

const QString& ShortDates::operator()(const QDate& date)
{
    auto it = texts_.find(date);
    if (it == texts_.end())
        it = texts_.insert(date, FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmmpyy));
    return *it;
}

void WriteCell(ReportBox& box, QStringView text, int width, int style)
{
    box.setBold(style == StyleBold);
    box.insertCell(text, width);
}

void WriteNewLines(ReportBox& box, int count)
{
    for (int i = 0; i < count; ++i)
        box.insert(u"\n");
}

void WriteRule(ReportBox& box, int length, bool bold)
{
    if (bold)
        box.setBold(true);
    box.insert(QString(std::max(length, 0), u'-'));
    WriteNewLines(box, 1);
    box.setBold(false);
}

void WriteMonthCaptions(ReportBox& box, const std::vector<MonthRange>& months, const QString& monthLead,
                        const QString& yearLead, int leadWidth, int columnWidth)
{
    WriteCell(box, monthLead, leadWidth);
    for (const MonthRange& month : months)
        WriteCell(box, QLocale().standaloneMonthName(month.first.month(), QLocale::LongFormat), -columnWidth);
    WriteNewLines(box, 1);
    WriteCell(box, yearLead, leadWidth);
    for (const MonthRange& month : months)
        WriteCell(box, QString::number(month.first.year()), -columnWidth);
    WriteNewLines(box, 1);
}

void WriteAmounts(ReportBox& box, const MonthlyCents& amounts, int columnWidth)
{
    for (const Cents amount : amounts)
        WriteCell(box, AmountText(amount), -columnWidth);
}

void WriteFooter(ReportBox& box)
{
    WriteNewLines(box, 1);
    WriteCell(
        box,
        GetText(QStringLiteral("drukowanie2")) + u' ' + FormatDateWithPattern(Today(), Env.pubFormatDaty_ddsmmmmsyyyy),
        0, StyleNormal);
}

void WriteTransactionDetails(ReportBox& box, const QString& lead, int indent)
{
    Database* db = SharedDatabase();
    if (!db)
        return;
    const DetailListRecord& show = HandOver.Report.DetailList;
    ShortDates dates;
    int number = 1;
    ForEachEntry(*db, HandOver.Report.DetailList.Entries, ListOrder::OldestFirst, [&](const EntryListRow& row) {
        if (number == 1) {
            WriteRule(box, HandOver.Report.ReportState.LineWidth, false);
            WriteCell(box, QStringLiteral(" "), indent);
            WriteCell(box, lead, 0);
            WriteNewLines(box, 1);
        }
        WriteCell(box, QStringLiteral(" "), indent);
        WriteCell(box, RunningNumber(number++), 4);
        if (show.ShowDate)
            WriteCell(box, dates(row.date), 11);
        WriteCell(box, show.ShowDescription ? QStringView(row.description).left(16) : u" ", 18);
        if (show.ShowIncome)
            WriteCell(box, AmountText(row.incomeCents), -11);
        if (show.ShowExpense)
            WriteCell(box, AmountText(row.expenseCents), -11);
        WriteCell(box, QString(), 1);
        if (show.ShowCategory)
            WriteCell(box, row.category, 17);
        if (show.ShowAccount)
            WriteCell(box, row.account, 17);
        if (show.ShowCounterparty)
            WriteCell(box, row.counterparty, 17);
        WriteNewLines(box, 1);
        return true;
    });
    if (number > 1)
        WriteRule(box, HandOver.Report.ReportState.LineWidth, false);
}

}  // namespace brivna
