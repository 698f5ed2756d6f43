/*
 * Paints each entry icon with QPainter calls, so no picture files are needed. EntryIcon hands
 * DrawnIcon the sizes 16 and 32 and a callback; the callback runs Draw, which picks the shape by
 * kind and works in one 32-unit grid whatever the size. Several kinds start from the same Coin.
 */
#include "transactions/EntryIcons.h"

#include "core/platform/DrawnPicture.h"

#include <QPainter>

namespace brivna {

namespace {

// A coin of the entry's colour with its sign, on a 32 × 32 grid.
void Coin(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    // The pen is left white on return, so the caller can draw the sign straight away; a caller
    // that wants another width sets its own pen afterwards.
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Draw(QPainter& p, EntryIconKind kind)
{
    switch (kind) {
    case EntryIconKind::Income:
        Coin(p, QColor(40, 150, 70));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
        p.drawLine(QPointF(16, 9), QPointF(16, 23));
        break;
    case EntryIconKind::Expense:
        Coin(p, QColor(200, 50, 45));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
        break;
    case EntryIconKind::Transfer:
        Coin(p, QColor(45, 100, 190));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Each arrow is one open line: the shaft, then back from the tip for half a head. The
        // second mirrors the first, pointing left.
        p.drawPolyline(QPolygonF{{8, 12}, {23, 12}, {19, 8}});
        p.drawPolyline(QPolygonF{{24, 20}, {9, 20}, {13, 24}});
        break;
    case EntryIconKind::Calculator:
        p.setPen(QPen(QColor(50, 50, 60), 1.2));
        p.setBrush(QColor(95, 100, 115));
        p.drawRoundedRect(QRectF(6.5, 2.5, 19, 27), 2.5, 2.5);
        p.setBrush(QColor(195, 230, 195));
        p.drawRect(QRectF(9.5, 5.5, 13, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 245, 240));
        // The keys step by 4.6 and are 3.4 wide, so the last ends at 9.5 + 9.2 + 3.4 = 22.1 across
        // and 27.1 down, inside the body's 25.5 and 29.5.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(9.5 + column * 4.6, 14.5 + row * 4.6, 3.4, 3.4));
        }
        break;
    // The braces are needed: without them the jump to the Delete case would cross the
    // initialisation of font, which C++ forbids.
    case EntryIconKind::Help: {
        Coin(p, QColor(45, 100, 190));
        QFont font(QStringLiteral("DejaVu Sans"));
        // A pixel size is measured in the painter's own units like the shapes, where a point size
        // would depend on the device's resolution.
        font.setPixelSize(19);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2.5, 2.5, 27, 27), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case EntryIconKind::Delete:
        p.setPen(QPen(QColor(190, 40, 35), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    }
}

}  // namespace

QIcon EntryIcon(EntryIconKind kind)
{
    return DrawnIcon({16, 32}, [kind](QPainter& p) { Draw(p, kind); });
}

}  // namespace brivna
