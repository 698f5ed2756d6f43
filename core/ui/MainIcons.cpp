/*
 * Paints the program's small pictures with QPainter calls instead of loading image files. MainIcon
 * hands DrawnIcon a callback that runs Draw, whose switch paints a kind directly or combines
 * helpers such as Disc, Page and Person. The helpers share one painter and leave their pen and
 * brush set on it, so a case must set its own before drawing further, and later shapes cover
 * earlier ones. LimitPicture stands apart: it paints straight onto a pixmap of its own.
 */
#include "core/ui/MainIcons.h"

#include "core/platform/DrawnPicture.h"
#include "core/platform/ProgramLogo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace brivna {

namespace {

// Shared by many pictures: Green goes with income, Red with expenses and Blue with transfers, so
// changing one recolours unrelated pictures too, such as Play or Pause.
const QColor Green(46, 160, 67);
const QColor Red(207, 46, 46);
const QColor Blue(40, 100, 200);
const QColor Ink(60, 60, 70);
const QColor Paper(250, 250, 245);

// Everything is drawn on a 32 × 32 grid.
void Disc(QPainter& p, const QColor& colour, const QRectF& r = QRectF(3, 3, 26, 26))
{
    // The rim straddles the ellipse's edge: the default disc spans 3 to 29, and half of the 1.5
    // pen takes it to 2.25 and 29.75, still inside the grid.
    p.setPen(QPen(colour.darker(130), 1.5));
    p.setBrush(colour);
    p.drawEllipse(r);
}

// The strokes are always white, so a coloured shape has to lie beneath. Round caps add half the
// width at each end: half 7 and width 3.5 around 16 reach from 7.25 to 24.75.
void Plus(QPainter& p, const QPointF& c, double half, double width)
{
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

// The horizontal stroke of Plus alone, so that with equal arguments the two signs match in size
// and weight.
void Minus(QPainter& p, const QPointF& c, double half, double width)
{
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // d is the unit vector along the shaft and n its perpendicular; from and to must differ, or
    // the division is by zero. Each barb runs 5 back and 4 aside: an arrow from (8, 12) to (24,
    // 12) gets barbs ending at (19, 16) and (19, 8), whatever the shaft's length.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 5 + n * 4);
    p.drawLine(to, to - d * 5 - n * 4);
}

void TransferArrows(QPainter& p, const QColor& colour, double width)
{
    // The arrows point opposite ways, so their heads sit at opposite ends and the barbs, ending at
    // x 19 and x 13, do not run into each other.
    Arrow(p, QPointF(8, 12), QPointF(24, 12), colour, width);
    Arrow(p, QPointF(24, 21), QPointF(8, 21), colour, width);
}

// Covers the lower right corner of whatever is already drawn, so it has to come after the main
// picture.
void ClockBadge(QPainter& p)
{
    const QRectF r(17, 17, 14, 14);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(255, 240, 160));
    p.drawEllipse(r);
    p.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The hands start at the centre (24, 24), one going up and a shorter one going right, which
    // reads as three o'clock.
    p.drawLine(r.center(), r.center() + QPointF(0, -4.5));
    p.drawLine(r.center(), r.center() + QPointF(3.5, 0));
}

void Page(QPainter& p, const QRectF& r, const QColor& lines)
{
    // The outline skips the top right corner, cutting it off 6 units along each side like a folded
    // sheet.
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 6, r.top());
    page.lineTo(r.right(), r.top() + 6);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(page);
    p.setPen(QPen(lines, 2));
    // The number of text lines follows the height: a page from y 3 to 29 gets lines at 11, 16 and
    // 21, while one from 2 to 23 gets only 10 and 15.
    for (double y = r.top() + 8; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void Tree(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(Ink, 1.5));
    // The connecting lines go first because their ends run into the places of the boxes, which
    // then cover them: the branches stop at x 18, while the lower boxes begin at 17.
    p.drawLine(QPointF(9, 10), QPointF(9, 24));
    p.drawLine(QPointF(9, 17), QPointF(18, 17));
    p.drawLine(QPointF(9, 24), QPointF(18, 24));
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawRect(QRectF(4, 4, 10, 7));
    p.drawRect(QRectF(17, 13, 11, 7));
    p.drawRect(QRectF(17, 21, 11, 7));
}

// The point given lies between head and shoulders, and everything scales around it. At (12, 19)
// with scale 1 the head spans y 8 to 16 and the shoulders 17 to 25.
void Person(QPainter& p, const QPointF& at, double scale, const QColor& colour)
{
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(at.x() - 4 * scale, at.y() - 11 * scale, 8 * scale, 8 * scale));
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so this fills only
    // the upper half of the circle.
    p.drawChord(QRectF(at.x() - 8 * scale, at.y() - 2 * scale, 16 * scale, 16 * scale), 0, 180 * 16);
}

void CalendarPage(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.setBrush(Red);
    p.drawRect(QRectF(4, 6, 24, 6));
    // Without a pen the day cells stay plain squares; an outline would nearly close the gaps
    // between them. The last column ends at 26.5 and the last row at 26.1, inside the page's 28.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(7 + column * 5.5, 15 + row * 4.3, 3, 2.5));
    }
}

// There is no default case, so a new kind without a case of its own gives an empty picture.
// Planned kinds share the case of their plain kind and add the clock badge last.
void Draw(QPainter& p, MainIconKind kind)
{
    switch (kind) {
    case MainIconKind::NewIncome:
    case MainIconKind::PlannedIncome:
        Disc(p, Green);
        Plus(p, QPointF(16, 16), 7, 3.5);
        if (kind == MainIconKind::PlannedIncome)
            ClockBadge(p);
        break;
    case MainIconKind::NewExpense:
    case MainIconKind::PlannedExpense:
        Disc(p, Red);
        Minus(p, QPointF(16, 16), 7, 3.5);
        if (kind == MainIconKind::PlannedExpense)
            ClockBadge(p);
        break;
    case MainIconKind::NewTransfer:
    case MainIconKind::PlannedTransfer:
        Disc(p, Blue);
        TransferArrows(p, Qt::white, 2.5);
        if (kind == MainIconKind::PlannedTransfer)
            ClockBadge(p);
        break;
    case MainIconKind::IncomeTemplates:
        Page(p, QRectF(6, 3, 20, 26), Green);
        break;
    case MainIconKind::ExpenseTemplates:
        Page(p, QRectF(6, 3, 20, 26), Red);
        break;
    case MainIconKind::TransferTemplates:
        Page(p, QRectF(6, 3, 20, 26), Blue);
        break;
    case MainIconKind::IncomeCategories:
        Tree(p, Green);
        break;
    case MainIconKind::ExpenseCategories:
        Tree(p, Red);
        break;
    case MainIconKind::Accounts: {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(200, 170, 90));
        QPolygonF roof;
        roof << QPointF(3, 12) << QPointF(16, 4) << QPointF(29, 12);
        p.drawPolygon(roof);
        p.setBrush(QColor(230, 215, 170));
        // Each pillar spans x - 1 to x + 2 and stands on y 24, where the base drawn next begins.
        for (double x : {6.0, 12.5, 19.0, 25.5})
            p.drawRect(QRectF(x - 1, 13, 3, 11));
        p.setBrush(QColor(200, 170, 90));
        p.drawRect(QRectF(3, 24, 26, 4));
        break;
    }
    case MainIconKind::Counterparties:
        // The person behind is drawn first, smaller and paler, so that the one in front overlaps
        // it.
        Person(p, QPointF(21, 17), 0.9, QColor(120, 140, 200));
        Person(p, QPointF(12, 19), 1.0, QColor(70, 110, 190));
        break;
    case MainIconKind::Printing:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        // The order makes the printer: the body hides the lower edge of this feeding sheet, and
        // the printed sheet is then laid over the body.
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setBrush(Green);
        p.drawEllipse(QRectF(24, 14, 3, 3));
        break;
    case MainIconKind::WorkingDate:
        CalendarPage(p);
        p.setPen(QPen(Blue, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 30), QPointF(30, 16));
        break;
    case MainIconKind::UserSettings:
        Person(p, QPointF(14, 18), 1.1, QColor(70, 110, 190));
        p.setPen(QPen(Ink, 3));
        // Person leaves its fill colour set; without clearing it the ring would become a solid
        // disc.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(21, 19, 8, 8));
        break;
    case MainIconKind::Colours: {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(235, 210, 160));
        p.drawEllipse(QRectF(3, 5, 26, 22));
        const QColor dots[] = {Red, Green, Blue, QColor(240, 200, 0), QColor(200, 0, 200)};
        const QPointF places[] = {{10, 11}, {17, 9}, {23, 13}, {22, 20}, {9, 18}};
        // Colours and places are paired by index, so both arrays need as many entries as the loop
        // counts.
        for (int i = 0; i < 5; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(places[i], 2.8, 2.8);
        }
        break;
    }
    case MainIconKind::Calculator:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(90, 95, 110));
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
        p.setBrush(QColor(190, 230, 190));
        p.drawRect(QRectF(9, 5, 14, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(9 + column * 5, 14 + row * 5, 3.5, 3.5));
        }
        break;
    case MainIconKind::Exit:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(4, 3, 14, 26));
        // The arrow starts inside the door and ends beyond its edge at x 18, so it reads as
        // leaving.
        Arrow(p, QPointF(14, 16), QPointF(29, 16), Red, 3);
        break;
    case MainIconKind::Help:
        Disc(p, Blue);
        p.setPen(Qt::white);
        {
            QFont font(QStringLiteral("DejaVu Sans"));
            // A pixel size follows the painter's scaling like the shapes do, whereas a point size
            // would also depend on the device's resolution.
            font.setPixelSize(20);
            font.setBold(true);
            p.setFont(font);
        }
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case MainIconKind::Calendar:
        CalendarPage(p);
        break;
    case MainIconKind::WebPage:
        Disc(p, QColor(60, 150, 210));
        p.setPen(QPen(Qt::white, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 3, 12, 26));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(5, 9), QPointF(27, 9));
        p.drawLine(QPointF(5, 23), QPointF(27, 23));
        break;
    case MainIconKind::NewReceipt: {
        QPainterPath strip;
        strip.moveTo(8, 2);
        strip.lineTo(24, 2);
        strip.lineTo(24, 28);
        // Cuts the torn lower edge from right to left: starting at (24, 28), the first tooth goes
        // through (22, 30) to (20, 28), and the fourth ends at (8, 28), directly below the start,
        // so closing the path draws the straight left side.
        for (int i = 0; i < 4; ++i) {
            strip.lineTo(22 - i * 4, 30);
            strip.lineTo(20 - i * 4, 28);
        }
        strip.closeSubpath();
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        p.drawPath(strip);
        p.setPen(QPen(Ink, 1.5));
        for (double y : {7.0, 11.0, 15.0, 19.0})
            p.drawLine(QPointF(11, y), QPointF(21, y));
        p.setPen(QPen(Red, 2));
        p.drawLine(QPointF(15, 24), QPointF(21, 24));
        break;
    }
    case MainIconKind::Search:
    case MainIconKind::Magnifier:
        p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
        // The handle comes first so that the lens and its rim cover the handle's inner end.
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(Ink, 2.5));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QRectF(4, 4, 17, 17));
        break;
    case MainIconKind::More:
        p.setPen(QPen(Blue, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (double x : {7.0, 17.0}) {
            p.drawLine(QPointF(x, 7), QPointF(x + 8, 16));
            p.drawLine(QPointF(x + 8, 16), QPointF(x, 25));
        }
        break;
    case MainIconKind::Alarm: {
        QPolygonF triangle;
        triangle << QPointF(16, 2) << QPointF(30, 28) << QPointF(2, 28);
        p.setPen(QPen(Red.darker(130), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 205, 40));
        p.drawPolygon(triangle);
        p.setPen(QPen(Ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 11), QPointF(16, 19));
        // With a round cap a point is painted as a dot as wide as the pen, here the 3.5 of the
        // stroke above it.
        p.drawPoint(QPointF(16, 24));
        break;
    }
    case MainIconKind::Play: {
        QPolygonF triangle;
        triangle << QPointF(8, 4) << QPointF(27, 16) << QPointF(8, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawPolygon(triangle);
        break;
    }
    case MainIconKind::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(7, 5, 7, 22));
        p.drawRect(QRectF(18, 5, 7, 22));
        break;
    case MainIconKind::Hide:
        p.setPen(QPen(Red, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    case MainIconKind::Show:
        p.setPen(QPen(Ink, 2));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(2, 8, 28, 16));
        p.setBrush(Blue);
        p.drawEllipse(QRectF(11, 11, 10, 10));
        break;
    case MainIconKind::Clear:
        Page(p, QRectF(5, 3, 18, 24), QColor(170, 170, 170));
        p.setPen(QPen(Red, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 17), QPointF(28, 28));
        p.drawLine(QPointF(28, 17), QPointF(17, 28));
        break;
    case MainIconKind::Copy:
        Page(p, QRectF(3, 2, 17, 21), Blue);
        // Overlaps the first page, whose lower right part its paper fill hides.
        Page(p, QRectF(12, 9, 17, 21), Blue);
        break;
    case MainIconKind::Paste:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(180, 130, 70));
        p.drawRoundedRect(QRectF(4, 4, 20, 25), 2, 2);
        p.setBrush(QColor(160, 160, 170));
        p.drawRect(QRectF(10, 2, 8, 5));
        // Page sets its own pen and brush, so the clip's colours do not carry over to the sheet.
        Page(p, QRectF(13, 11, 16, 19), Blue);
        break;
    case MainIconKind::Logo:
        DrawProgramLogo(p);
        break;
    }
}

}  // namespace

QIcon MainIcon(MainIconKind kind)
{
    // Draw uses fixed grid coordinates whatever the icon size, so the painter it receives must
    // already be scaled to 32 units. The kind is captured by copy and does not depend on this
    // call's argument staying alive.
    return DrawnIcon({16, 24, 32, 48, 64}, [kind](QPainter& painter) { Draw(painter, kind); });
}

// Only the warning uses the colour passed in; the other two states ignore it. As with other
// pixmaps, the GUI application object must exist first.
QPixmap LimitPicture(LimitPictureKind kind, const QColor& warningCircle)
{
    QPixmap pixmap(32, 32);
    // A new pixmap's contents are undefined until filled, and the area around the shape has to let
    // the background through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case LimitPictureKind::Within:
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{6, 17}, {13, 24}, {26, 8}});
        break;
    case LimitPictureKind::Warning:
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(warningCircle);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 8), QPointF(16, 19));
        p.drawPoint(QPointF(16, 24.5));
        break;
    case LimitPictureKind::Over: {
        QPolygonF octagon;
        for (int corner = 0; corner < 8; ++corner) {
            // The 22.5 degree offset gives the octagon flat sides instead of corners at top,
            // bottom, left and right: corners 0 and 7 both land at x 29.4, at y 21.5 and 10.5, and
            // form the upright right side.
            const double angle = (22.5 + corner * 45) * M_PI / 180;
            octagon << QPointF(16 + 14.5 * std::cos(angle), 16 + 14.5 * std::sin(angle));
        }
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(200, 20, 20));
        p.drawPolygon(octagon);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
        break;
    }
    }
    return pixmap;
}

}  // namespace brivna
