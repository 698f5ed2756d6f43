#include "reports/RichTextMargins.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace brivna {

bool PrintRichText(const QTextDocument& document, QPrinter& printer, const PrintMargins& margins)
{
    // Positions count from the paper's corner, whatever the printer cannot reach.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double perTwipX = printer.logicalDpiX() / 1440.0;
    const double perTwipY = printer.logicalDpiY() / 1440.0;
    const QRectF body(margins.left * perTwipX, margins.top * perTwipY,
                      paper.width() - (margins.left + margins.right) * perTwipX,
                      paper.height() - (margins.top + margins.bottom) * perTwipY);

    // A copy laid out for the printer on pages of exactly the body's size,
    // with no margin of its own: the layout moves a line that would cross a
    // page's end onto the next page.
    std::unique_ptr<QTextDocument> pages(document.clone());
    pages->documentLayout()->setPaintDevice(&printer);
    pages->setDocumentMargin(0);
    pages->setPageSize(body.size());

    const int count = std::max(1, pages->pageCount());
    for (int page = 0; page < count; ++page) {
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(body.left(), body.top() - slice.top());
        painter.setClipRect(slice);
        QAbstractTextDocumentLayout::PaintContext context;
        // The first line of the next page begins exactly where this slice
        // ends: it is left out, not drawn under the clip.
        context.clip = slice.adjusted(0, 0, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        pages->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

}  // namespace brivna
