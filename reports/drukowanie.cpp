#include "reports/drukowanie.h"

#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/data/Today.h"
#include "core/state/SharedState.h"
#include "reports/ReportQueries.h"

#include <QTextDocument>

#include <cstdlib>

namespace brivna {

QTextCharFormat ReportTextFormat(bool bold)
{
    QTextCharFormat format;
    // The fixed font keeps its name (saved RTF names it); where it is not
    // installed, a metric-compatible fixed-pitch font stands in.
    format.setFontFamilies(QStringList{FixedFontName, QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    format.setFontStyleHint(QFont::TypeWriter);
    format.setFontFixedPitch(true);
    format.setFontPointSize(8);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(false);
    format.setForeground(Qt::black);
    return format;
}

ReportBox::ReportBox(QTextDocument* document)
    : document_(document), cursor_(document), format_(ReportTextFormat(false))
{
    cursor_.movePosition(QTextCursor::End);
}

ReportBox::~ReportBox() { flush(); }

void ReportBox::setFormat(bool bold) { format_ = ReportTextFormat(bold); }

void ReportBox::setBold(bool bold) { format_.setFontWeight(bold ? QFont::Bold : QFont::Normal); }

bool ReportBox::bold() const { return format_.fontWeight() >= QFont::Bold; }

void ReportBox::insert(const QString& text)
{
    if (text.isEmpty())
        return;
    if (!pending_.isEmpty() && pendingFormat_ != format_)
        flush();
    pendingFormat_ = format_;
    pending_ += text;
}

void ReportBox::flush()
{
    if (pending_.isEmpty())
        return;
    cursor_.movePosition(QTextCursor::End);
    cursor_.insertText(pending_, pendingFormat_);
    pending_.clear();
}

QString PadCell(const QString& text, int width)
{
    const int fill = std::abs(width) - int(text.size());
    if (fill <= 0)
        return text;
    return width < 0 ? QString(fill, u' ') + text : text + QString(fill, u' ');
}

void WriteCell(ReportBox& box, const QString& text, int width, int style)
{
    box.setFormat(style == StyleBold);
    box.insert(PadCell(text, width));
}

void WriteNewLines(ReportBox& box, int count)
{
    if (count > 0)
        box.insert(QString(count, u'\n'));
}

void WriteRule(ReportBox& box, int length, bool bold)
{
    if (bold)
        box.setBold(true);
    box.insert(QString(std::max(length, 0), u'-'));
    WriteNewLines(box, 1);
    box.setBold(false);
}

void WriteFooter(ReportBox& box)
{
    WriteNewLines(box, 1);
    WriteCell(box, GetText(QStringLiteral("drukowanie2")) + u' ' + FormatDateWithPattern(Today(), pubFormatDaty_ddsmmmmsyyyy),
              0, StyleNormal);
}

void WriteTransactionDetails(ReportBox& box, const QString& lead, int indent)
{
    Database* db = SharedDatabase();
    if (!db)
        return;
    const std::vector<DetailRow> rows = QueryTransactionDetails(*db, DetailList.Where);
    if (rows.empty())
        return;
    const DetailListRecord& show = DetailList;
    WriteRule(box, ReportState.LineWidth, false);
    WriteCell(box, QStringLiteral(" "), indent);
    WriteCell(box, lead, 0);
    WriteNewLines(box, 1);
    int number = 1;
    for (const DetailRow& row : rows) {
        WriteCell(box, QStringLiteral(" "), indent);
        WriteCell(box, FormatWhole(number++), 4);
        if (show.ShowDate)
            WriteCell(box, FormatDateWithPattern(row.date, pubFormatDaty_ddpmmmpyy), 11);
        WriteCell(box, show.ShowDescription ? row.description.left(16) : QStringLiteral(" "), 18);
        if (show.ShowIncome)
            WriteCell(box, FormatAmountPlain(row.income), -11);
        if (show.ShowExpense)
            WriteCell(box, FormatAmountPlain(row.expense), -11);
        WriteCell(box, QString(), 1);
        if (show.ShowCategory)
            WriteCell(box, row.category, 17);
        if (show.ShowAccount)
            WriteCell(box, row.account, 17);
        if (show.ShowCounterparty)
            WriteCell(box, row.counterparty, 17);
        WriteNewLines(box, 1);
    }
    WriteRule(box, ReportState.LineWidth, false);
}

}  // namespace brivna
