#pragma once
// What the bank-form layouts draw on: the preview box, the printer, or a
// recording target in tests. Every coordinate is in twips of the target,
// from its top left corner, already scaled by the layout; a text's position
// is the top left of its first character.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace brivna {

class SheetTarget {
public:
    enum class LineStyle { Solid, Dotted };

    virtual ~SheetTarget() = default;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void printText(QPointF topLeft, const QString& text) = 0;
    // Line width in pixels of a 96-dpi screen.
    virtual void setDrawWidth(int width) = 0;
    virtual void setLineStyle(LineStyle style) = 0;
    virtual void drawLine(QPointF from, QPointF to) = 0;
    // The outline of the rectangle between two corners, never filled.
    virtual void drawBox(QPointF corner, QPointF oppositeCorner) = 0;
    virtual void drawCircle(QPointF centre, double radius) = 0;
    virtual void drawPicture(const QImage& picture, const QRectF& place) = 0;
};

// Draws through a painter whose device has `dotsPerInch` (its logical
// resolution; the painter's coordinates are the device's dots).
class PainterSheetTarget : public SheetTarget {
public:
    PainterSheetTarget(QPainter& painter, double dotsPerInch);

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void printText(QPointF topLeft, const QString& text) override;
    void setDrawWidth(int width) override;
    void setLineStyle(LineStyle style) override;
    void drawLine(QPointF from, QPointF to) override;
    void drawBox(QPointF corner, QPointF oppositeCorner) override;
    void drawCircle(QPointF centre, double radius) override;
    void drawPicture(const QImage& picture, const QRectF& place) override;

private:
    QPointF dots(QPointF twips) const { return twips * dotsPerTwip_; }
    void applyPen();

    QPainter& painter_;
    double dotsPerTwip_;
    int drawWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
};

}  // namespace brivna
