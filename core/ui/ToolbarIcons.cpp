/*
 * Paints the toolbar pictures with QPainter on a transparent pixmap and returns them as icons.
 * ToolbarIcon chooses by a switch; several cases draw the sheet first and then lines, a badge or a
 * pencil over it, so the order of the calls decides what covers what. The helpers leave their pen
 * and brush set on the shared painter, so a step that needs other colours must set them first.
 */
#include "core/ui/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brivna {

namespace {

const QColor Ink(60, 60, 70);
const QColor Paper(250, 250, 245);

// A sheet of paper with a folded corner, on a 32 × 32 grid.
void Sheet(QPainter& p)
{
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(20, 3);
    sheet.lineTo(26, 9);
    sheet.lineTo(26, 29);
    sheet.lineTo(7, 29);
    sheet.closeSubpath();
    p.setPen(QPen(Ink, 1.3));
    p.setBrush(Paper);
    p.drawPath(sheet);
    // These two strokes and the slanted edge from (20, 3) to (26, 9) form the triangle of the
    // folded corner.
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

// The strokes run from x 10 to 23, inside the sheet's edges at 7 and 26. With count 6, top 8 and
// step 3.5 the last one lies at 8 + 5 * 3.5 = 25.5, still above the bottom edge at 29.
void Lines(QPainter& p, int count, double top, double step, const QColor& colour)
{
    p.setPen(QPen(colour, 1.6));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(10, top + i * step), QPointF(23, top + i * step));
}

// A disc centred on (22.5, 22.5) covers the sheet's lower right part; both white bars cross at
// that centre, and without plus the level one alone makes a minus.
void Badge(QPainter& p, const QColor& colour, bool plus)
{
    p.setPen(QPen(colour.darker(130), 1.2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(15, 15, 15, 15));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 22.5), QPointF(26.5, 22.5));
    if (plus)
        p.drawLine(QPointF(22.5, 18.5), QPointF(22.5, 26.5));
}

}  // namespace

QIcon ToolbarIcon(ToolbarPicture picture)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined contents, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ToolbarPicture::New:
        Sheet(p);
        Badge(p, QColor(46, 160, 67), true);
        break;
    case ToolbarPicture::Edit: {
        Sheet(p);
        Lines(p, 3, 13, 4, QColor(150, 150, 160));
        // A pencil across the sheet.
        p.setPen(QPen(QColor(120, 80, 20), 1));
        p.setBrush(QColor(240, 190, 60));
        QPolygonF pencil{{14, 27}, {15, 22}, {27, 10}, {30, 13}, {18, 25}};
        p.drawPolygon(pencil);
        p.setBrush(Ink);
        // The dark point shares the tip (14, 27) with the pencil and must follow it to lie on top.
        p.drawPolygon(QPolygonF{{14, 27}, {14.6, 24.5}, {16.5, 26.4}});
        break;
    }
    case ToolbarPicture::Delete:
        Sheet(p);
        Badge(p, QColor(207, 46, 46), false);
        break;
    case ToolbarPicture::Entries:
        p.setPen(QPen(Ink, 1.3));
        p.setBrush(Paper);
        p.drawRect(QRectF(4, 5, 24, 22));
        for (int row = 0; row < 4; ++row) {
            p.setPen(QPen(QColor(40, 100, 200), 2));
            p.drawLine(QPointF(7, 10 + row * 5), QPointF(10, 10 + row * 5));
            p.setPen(QPen(Ink, 1.6));
            p.drawLine(QPointF(13, 10 + row * 5), QPointF(25, 10 + row * 5));
        }
        break;
    case ToolbarPicture::DetailedReport:
        Sheet(p);
        Lines(p, 6, 8, 3.5, Ink);
        break;
    case ToolbarPicture::SummaryReport:
        Sheet(p);
        Lines(p, 2, 9, 4, QColor(150, 150, 160));
        p.setPen(QPen(Ink, 1.2));
        p.drawLine(QPointF(10, 19), QPointF(23, 19));
        p.setPen(QPen(QColor(207, 46, 46), 2.2));
        p.drawLine(QPointF(14, 23.5), QPointF(23, 23.5));
        break;
    case ToolbarPicture::OverTime: {
        p.setPen(QPen(Ink, 1.4));
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        p.drawLine(QPointF(4, 28), QPointF(4, 4));
        const double heights[] = {8, 14, 11, 19, 16, 22};
        // Subtracting the height from 27 stands the bars on one base just above the axis at 28:
        // the fourth, 19 high, spans y 8 to 27.
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(30, 80, 160), 1));
            p.setBrush(i % 2 ? QColor(207, 46, 46) : QColor(46, 160, 67));
            p.drawRect(QRectF(6 + i * 4, 27 - heights[i], 3, heights[i]));
        }
        break;
    }
    case ToolbarPicture::Help: {
        p.setPen(QPen(QColor(40, 100, 200).darker(130), 1.5));
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    return QIcon(pixmap);
}

}  // namespace brivna
