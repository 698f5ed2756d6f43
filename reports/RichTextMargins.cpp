#include "reports/RichTextMargins.h"

#include "core/platform/SaveFile.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>
#include <memory>

namespace brivna {

namespace {

// The lines laid out at a time to begin with: a few pages' worth.
constexpr qsizetype BatchLines = 256;

// Where a block of a paginated document ends, and the page its first line is
// on. A line that would cross a page's end is moved to the next page within
// its block: the block's own top may still lie on the page before. A moved
// line starts at its page's top to within the layout's fraction of a pixel.
qreal bottomOf(const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return layout->position().y() + last.y() + last.height();
}

int pageOf(const QTextBlock& block, qreal pageHeight)
{
    return int((block.layout()->position().y() + block.layout()->lineAt(0).y() + 0.5) / pageHeight);
}

PrintOutcome printPages(const ReportText& text, const ReportPosition& from, const ReportPosition& to,
                        QPagedPaintDevice& printer, const PrintMargins& margins, const PrintProgress& progress)
{
    // Positions count from the paper's corner, whatever the printer cannot reach.
    QPageLayout fullPage = printer.pageLayout();
    fullPage.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(fullPage);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;

    const QRectF paper = printer.pageLayout().fullRectPixels(printer.logicalDpiX());
    const double perTwipX = printer.logicalDpiX() / 1440.0;
    const double perTwipY = printer.logicalDpiY() / 1440.0;
    const QRectF body(margins.left * perTwipX, margins.top * perTwipY,
                      paper.width() - (margins.left + margins.right) * perTwipX,
                      paper.height() - (margins.top + margins.bottom) * perTwipY);

    int pageNumber = 0;
    ReportPosition next = from;
    qsizetype batchLines = BatchLines;
    for (;;) {
        // A batch of lines laid out for the printer on pages of exactly the
        // body's size, with no margin of its own: the layout moves a line that
        // would cross a page's end onto the next page.
        const bool lastBatch = to.line - next.line < batchLines;
        const ReportPosition batchEnd =
            lastBatch ? to : ReportPosition{next.line + batchLines - 1, std::numeric_limits<qsizetype>::max()};
        QTextDocument pages;
        pages.documentLayout()->setPaintDevice(&printer);
        pages.setDocumentMargin(0);
        pages.setPageSize(body.size());
        text.writeInto(pages, next, batchEnd);
        const int count = std::max(1, pages.pageCount());

        // The next batch starts with the line that begins the batch's last
        // page (or, when a line reaches over onto it, with that line), so it
        // starts a page as it would in the whole report.
        int printed = count;
        ReportPosition after;
        if (!lastBatch) {
            const qreal lastPageTop = (count - 1) * body.height();
            QTextBlock cut = pages.begin();
            while (cut.next().isValid() && bottomOf(cut) <= lastPageTop)
                cut = cut.next();
            printed = pageOf(cut, body.height());
            if (printed == 0) {
                // The batch does not reach past its first page: a longer one.
                batchLines *= 2;
                continue;
            }
            after = {next.line + cut.blockNumber(), cut.blockNumber() == 0 ? next.column : 0};
        }

        QTextBlock pageStart = pages.begin();
        for (int page = 0; page < printed; ++page) {
            while (pageStart.next().isValid() && pageOf(pageStart, body.height()) < page)
                pageStart = pageStart.next();
            if (progress && !progress(pageNumber + 1, next.line - from.line + pageStart.blockNumber())) {
                // The job is ended, not dropped, whatever the printer could do:
                // the pages printed so far are always what the user gets (a
                // file of them a whole document).
                painter.end();
                return PrintOutcome::Stopped;
            }
            if (pageNumber > 0 && !printer.newPage()) {
                painter.end();
                return PrintOutcome::Failed;
            }
            ++pageNumber;
            const QRectF slice(0, page * body.height(), body.width(), body.height());
            painter.save();
            painter.translate(body.left(), body.top() - slice.top());
            painter.setClipRect(slice);
            QAbstractTextDocumentLayout::PaintContext context;
            // The first line of the next page begins exactly where this slice
            // ends: it is left out, not drawn under the clip.
            context.clip = slice.adjusted(0, 0, 0, -1);
            context.palette.setColor(QPalette::Text, Qt::black);
            pages.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        if (lastBatch)
            return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
        next = after;
        batchLines = BatchLines;
    }
}

}  // namespace

PrintOutcome PrintRichText(const ReportText& text, const ReportPosition& from, const ReportPosition& to,
                           QPrinter& printer, const PrintMargins& margins, const PrintProgress& progress,
                           QString* error)
{
    const QString fileName = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (fileName.isEmpty())
        return printPages(text, from, to, printer, margins, progress);
    // The printer's own PDF engine writes straight into the file and never
    // says that a write failed: a writer of the same pages takes its place,
    // writing into the file's temporary stand-in.
    PrintOutcome outcome = PrintOutcome::Failed;
    const bool written = SaveFileWhole(
        fileName,
        [&](QIODevice& file) {
        QPdfWriter pdf(&file);
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        outcome = printPages(text, from, to, pdf, margins, progress);
        return outcome != PrintOutcome::Failed;
        },
        error);
    return written ? outcome : PrintOutcome::Failed;
}

}  // namespace brivna
