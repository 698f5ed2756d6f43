/*
 * Draws sheet content given in twips through a QPainter whose device may have any resolution.
 * Positions and sizes are scaled by dotsPerTwip_ on the way to the painter. Font and pen settings
 * stay on the painter between calls, so setters affect only what is drawn after them.
 */
#include "transferorders/SheetTarget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace brivna {

namespace {

constexpr double TwipsPerInch = 1440;
// A draw width counts pixels of a 96-dpi screen, so a printed line is as thick
// as the one in the preview.
constexpr double TwipsPerScreenPixel = 15;

}  // namespace

// At 600 dots per inch one twip is 600 / 1440, about 0.417 dots. The empty brush leaves boxes and
// circles as outlines, so they do not cover what lies beneath.
PainterSheetTarget::PainterSheetTarget(QPainter& painter, double dotsPerInch) :
    painter_(painter), dotsPerTwip_(dotsPerInch / TwipsPerInch)
{
    painter_.setBrush(Qt::NoBrush);
    applyPen();
}

void PainterSheetTarget::setFontName(const QString& name)
{
    QFont font = painter_.font();
    font.setFamily(name);
    // A font that is not installed falls back to a fixed-pitch one.
    font.setStyleHint(QFont::TypeWriter);
    painter_.setFont(font);
}

void PainterSheetTarget::setFontSize(double points)
{
    // Qt requires a point size above zero, so other values leave the current font unchanged.
    if (points <= 0)
        return;
    QFont font = painter_.font();
    font.setPointSizeF(points);
    painter_.setFont(font);
}

void PainterSheetTarget::printText(QPointF topLeft, const QString& text)
{
    // drawText places the baseline, so the ascent is added to turn a top-left corner into one.
    // Measuring for the painter's own device keeps the ascent in its dots.
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    painter_.drawText(dots(topLeft) + QPointF(0, metrics.ascent()), text);
}

void PainterSheetTarget::setDrawWidth(int width)
{
    drawWidth_ = width;
    applyPen();
}

void PainterSheetTarget::setLineStyle(LineStyle style)
{
    lineStyle_ = style;
    applyPen();
}

void PainterSheetTarget::applyPen()
{
    QPen pen(Qt::black);
    // Width 1 gives 15 twips: 1 dot at 96 dpi, 6.25 at 600. The minimum of 1 avoids Qt's
    // zero-width pen, which is one device pixel wide at any scale.
    pen.setWidthF(std::max(1, drawWidth_) * TwipsPerScreenPixel * dotsPerTwip_);
    pen.setStyle(lineStyle_ == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    painter_.setPen(pen);
}

void PainterSheetTarget::drawLine(QPointF from, QPointF to) { painter_.drawLine(dots(from), dots(to)); }

void PainterSheetTarget::drawBox(QPointF corner, QPointF oppositeCorner)
{
    // Normalising lets the two corners come in either order.
    painter_.drawRect(QRectF(dots(corner), dots(oppositeCorner)).normalized());
}

void PainterSheetTarget::drawCircle(QPointF centre, double radius)
{
    const double r = radius * dotsPerTwip_;
    painter_.drawEllipse(dots(centre), r, r);
}

void PainterSheetTarget::drawPicture(const QImage& picture, const QRectF& place)
{
    if (!picture.isNull())
        painter_.drawImage(QRectF(dots(place.topLeft()), dots(place.bottomRight())), picture);
}

}  // namespace brivna
