#pragma once
// The report writer behind every report window: a report is fixed-pitch text
// laid out in columns, written top to bottom into the window's report text
// (reports/ReportText.h) by a few operations: a padded cell, line breaks, a
// dashed rule, the dated footer, and the list of the entries behind a report
// row.
//
// Every piece is appended at the end of the report's text with the format of
// the insertion point: a cell sets that format (the report font, 8 points,
// black, bold or not); line breaks and rules take it as the text before them
// left it.

#include "reports/ReportQueries.h"
#include "reports/ReportText.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace brivna {

// Where a report is written: the end of its text, with the weight of the
// insertion point. Report text differs in nothing but the weight (the report
// font, 8 points, black, not underlined), so the weight is all the insertion
// point has to keep.
//
// A cell is its text padded with blanks to its width; a text wider than its
// cell is never cut and pushes the rest of its line to the right. Two texts
// never touch: a cell that begins with no blank, after a text that filled or
// overflowed its cell, gets one blank before it, and the cells after it give
// that blank back from their own blanks as far as they have them, so that
// the line is pushed by the overflow alone.
class ReportBox {
public:
    explicit ReportBox(ReportText& text) : text_(text) {}

    void setBold(bool bold) { bold_ = bold; }
    void insert(QStringView text);
    // The text padded with blanks to |width| columns: left-aligned for a
    // positive width, right-aligned for a negative one, alone (no column of
    // its own) for 0.
    void insertCell(QStringView text, int width);
    // A picture at the end of the text, shown at size (in pixels at 96 dpi)
    // whatever the image's own; a null image inserts nothing.
    void insertImage(const QImage& image, const QSizeF& size);

private:
    // Notes text that went into the text, which had linesBefore lines.
    void noteWritten(QStringView text, qsizetype linesBefore);

    ReportText& text_;
    bool bold_ = false;
    qsizetype owed_ = 0;       // blanks put between two touching texts, not yet given back
    bool endsInText_ = false;  // the line ends in a character that shows and is no blank
};

// Cell styles: 1 normal, 2 bold; 0 is taken as 1.
enum CellStyle { StyleDefault = 0, StyleNormal = 1, StyleBold = 2 };

// The running number of a list's line as FormatWhole prints it ("###0"):
// its digits.
QString RunningNumber(qsizetype number);

// An amount in the report form "######0.00" (at least one digit before the
// locale's decimal separator, two after, "-" before a debit), as
// FormatAmountPlain prints it, made straight from whole cents.
QString AmountText(Cents cents);

// Dates in the short form of report lists (pubFormatDaty_ddpmmmpyy); each
// day's text is made once, as long lists repeat their days.
class ShortDates {
public:
    const QString& operator()(const QDate& date);

private:
    QHash<QDate, QString> texts_;
};

// A cell in the report font, normal or bold: the text padded to |width| as
// ReportBox::insertCell pads it.
void WriteCell(ReportBox& box, QStringView text, int width, int style = StyleNormal);
// count line breaks in the insertion point's format.
void WriteNewLines(ReportBox& box, int count);
// length dashes and a line break in the insertion point's format, bold on
// first when asked; bold is off afterwards.
void WriteRule(ReportBox& box, int length, bool bold);
// The month line and the year line of the reports over months: a lead cell
// of leadWidth, then each month's name (or year) right-aligned in
// columnWidth; each line ends with its line break.
void WriteMonthCaptions(ReportBox& box, const std::vector<MonthRange>& months, const QString& monthLead,
                        const QString& yearLead, int leadWidth, int columnWidth);
// Each amount right-aligned in columnWidth.
void WriteAmounts(ReportBox& box, const MonthlyCents& amounts, int columnWidth);
// A line break, then the footer text, a blank and today's date in the long
// form; nothing after it.
void WriteFooter(ReportBox& box);
// The done entries of DetailList.Entries, oldest first,
// with the columns DetailList switches on, between two rules of
// ReportState.LineWidth and under a lead line indented by indent blanks.
// Nothing at all is written when no entry matches.
void WriteTransactionDetails(ReportBox& box, const QString& lead, int indent);

}  // namespace brivna
