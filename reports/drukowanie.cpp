/*
 * Turns report values into columns of fixed-pitch text and appends them to a ReportText through a
 * ReportBox. The Write functions set the weight and pass their text to insert or insertCell, which
 * remember whether the line ends in a visible character and how many separating blanks are still
 * owed. That memory makes the order of calls matter: a cell's padding depends on what was written
 * before it on the same line. The list of entries takes its filter, columns and rule length from
 * the shared HandOver state, which the caller fills first.
 */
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
#include <optional>

namespace brivna {

namespace {

// Whether the last character of a text that shows is no blank; nothing when
// no character shows.
std::optional<bool> endsInText(QStringView text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (ShownWidth(text.mid(i, 1)) > 0)
            return !text[i].isSpace();
    }
    return std::nullopt;
}

// Whether the first character of a text that shows is no blank.
bool startsInText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ShownWidth(text.mid(i, 1)) > 0)
            return !text[i].isSpace();
    }
    return false;
}

}  // namespace

void ReportBox::insert(QStringView text)
{
    // Counted before the append, so that noteWritten can tell whether the text began a new line.
    const qsizetype lines = text_.lineCount();
    text_.append(text, bold_);
    noteWritten(text, lines);
}

// Works out the blanks on both sides, settles them against owed_, then appends everything in one
// go. Example: "abcd" in width 4 fills its cell; "xy" in width 5 would touch it, so it gets one
// blank before it and owed_ becomes 1. Its three trailing blanks drop to two, and the line is 9
// columns long, exactly 4 + 5.
void ReportBox::insertCell(QStringView text, int width)
{
    // Width 0 has no padding to pay from, so what is owed waits for a later cell on the line.
    if (width == 0) {
        insert(text);
        return;
    }
    const qsizetype lines = text_.lineCount();
    const qsizetype shown = ShownWidth(text);
    const qsizetype fill = std::max<qsizetype>(std::abs(width) - shown, 0);
    qsizetype before = width < 0 ? fill : 0;
    qsizetype after = width < 0 ? 0 : fill;
    const bool touches = endsInText_ && startsInText(text);
    if (before == 0 && touches) {
        // The text before filled or overflowed its cell: one blank keeps the
        // two apart, owed by the blanks of the cells that follow.
        before = 1;
        ++owed_;
    } else {
        // Pay what is owed from this cell's own blanks, short of letting it
        // touch the text before.
        const qsizetype paid = std::min(owed_, before - (touches ? 1 : 0));
        // The subtraction above cannot go negative: a touching cell without leading blanks took
        // the other branch. With three leading blanks after a touching text, at most two are given
        // up.
        before -= paid;
        owed_ -= paid;
    }
    const qsizetype paid = std::min(owed_, after);
    after -= paid;
    owed_ -= paid;
    text_.appendPadded(before, text, after, bold_);
    // A line break inside the cell's text makes the columns before it irrelevant, so the state is
    // taken afresh from the new last line.
    if (text_.lineCount() != lines) {
        noteWritten(text, lines);
        return;
    }
    // The last thing written decides: trailing blanks first, then the text, then leading blanks if
    // the text shows nothing. A cell that wrote nothing leaves the flag alone.
    if (after > 0)
        endsInText_ = false;
    else if (const std::optional<bool> ends = endsInText(text))
        endsInText_ = *ends;
    else if (before > 0)
        endsInText_ = false;
}

void ReportBox::insertImage(const QImage& image, const QSizeF& size)
{
    if (image.isNull())
        return;
    text_.appendPicture(image, size);
    endsInText_ = false;
}

void ReportBox::noteWritten(QStringView text, qsizetype linesBefore)
{
    if (text_.lineCount() != linesBefore) {
        // A new line owes nothing; it ends as the text left it.
        owed_ = 0;
        // Reads the whole last line rather than the text, so that padding added after a cell
        // counts too. After a closing line break that line is empty, which gives false.
        endsInText_ = endsInText(text_.line(text_.lineCount() - 1)).value_or(false);
        return;
    }
    if (const std::optional<bool> ends = endsInText(text))
        endsInText_ = *ends;
}

QString RunningNumber(qsizetype number) { return QString::number(number); }

QString AmountText(Cents cents)
{
    // The digits from the last, into a buffer long enough for any 64-bit amount.
    char16_t digits[32];
    char16_t* first = std::end(digits);
    // The digits come from the magnitude and the sign is put on last; otherwise the remainders of
    // a debit would be negative. Example: -1234 gives 4, 3, the separator, 2, 1 and "-", read
    // forwards as -12.34 with a point as separator.
    Cents whole = cents < 0 ? -cents : cents;
    *--first = char16_t(u'0' + whole % 10);
    *--first = char16_t(u'0' + whole / 10 % 10);
    *--first = Env.DecimalSeparator.unicode();
    whole /= 100;
    // Runs at least once, so 5 cents become 0.05 and not .05.
    do {
        *--first = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (cents < 0)
        *--first = u'-';
    return QString(reinterpret_cast<const QChar*>(first), std::end(digits) - first);
}

// The returned reference points into the hash, so use it before the next call, whose insertion may
// move the entries.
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
    // A negative length would be no valid string size; it is taken as 0 and leaves just the line
    // break.
    box.insert(QString(std::max(length, 0), u'-'));
    WriteNewLines(box, 1);
    box.setBold(false);
}

// Names and years are right-aligned like the cells of WriteAmounts, so with the same columnWidth
// they end in the column where the amounts end. A name longer than columnWidth is not cut and
// pushes the later ones to the right.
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

// Set DetailList and ReportState.LineWidth before calling. Without a database nothing is written.
void WriteTransactionDetails(ReportBox& box, const QString& lead, int indent)
{
    Database* db = SharedDatabase();
    if (!db)
        return;
    const DetailListRecord& show = HandOver.Report.DetailList;
    ShortDates dates;
    int number = 1;
    ForEachEntry(*db, HandOver.Report.DetailList.Entries, ListOrder::OldestFirst, [&](const EntryListRow& row) {
        // The opening rule and lead wait for the first entry, so an empty list leaves no trace.
        // The same counter tells at the end whether a closing rule is due.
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
        // A hidden description still takes its 18 columns as blanks, unlike the other columns,
        // which vanish when switched off.
        WriteCell(box, show.ShowDescription ? LeftWhole(QStringView(row.description), 16) : u" ", 18);
        if (show.ShowIncome)
            WriteCell(box, AmountText(row.incomeCents), -11);
        if (show.ShowExpense)
            WriteCell(box, AmountText(row.expenseCents), -11);
        // Amounts end flush with their cells; this column keeps the left-aligned names after them
        // apart.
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
