#pragma once
// The transfer-order tests' fixture: the window-test base in the Polish
// edition (the only one that offers bank forms) under a "," locale, the
// folder's windows and the calculator registered, and the settings row for the
// user's own data. A recording target keeps what a layout
// draws, so each copy's fields can be checked by their coordinates.

#include "core/state/SharedState.h"
#include "tests/support/WindowTest.h"
#include "transferorders/SheetTarget.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace brivna::test {

struct DrawnText {
    QPointF at;
    QString text;
    QString font;
    double size = 0;
};

struct DrawnShape {
    enum Kind { Line, Box, Circle, Picture } kind = Line;
    QPointF from, to;  // the two ends or corners; a circle's centre in from, a picture's place
    double radius = 0;
    int width = 1;
    SheetTarget::LineStyle style = SheetTarget::LineStyle::Solid;
    QSize pictureSize;
};

class RecordingSheetTarget : public SheetTarget {
public:
    void setFontName(const QString& name) override { font_ = name; }
    void setFontSize(double points) override { size_ = points; }
    void printText(QPointF topLeft, const QString& text) override { texts.push_back({topLeft, text, font_, size_}); }
    void setDrawWidth(int width) override { width_ = width; }
    void setLineStyle(LineStyle style) override { style_ = style; }
    void drawLine(QPointF from, QPointF to) override
    {
        shapes.push_back({DrawnShape::Line, from, to, 0, width_, style_, {}});
    }
    void drawBox(QPointF corner, QPointF opposite) override
    {
        shapes.push_back({DrawnShape::Box, corner, opposite, 0, width_, style_, {}});
    }
    void drawCircle(QPointF centre, double radius) override
    {
        shapes.push_back({DrawnShape::Circle, centre, centre, radius, width_, style_, {}});
    }
    void drawPicture(const QImage& picture, const QRectF& place) override
    {
        if (!picture.isNull())
            shapes.push_back(
                {DrawnShape::Picture, place.topLeft(), place.bottomRight(), 0, width_, style_, picture.size()});
    }

    // The texts printed at a point (to a thousandth of a twip).
    std::vector<QString> textsAt(QPointF at) const;
    // Where a text was printed, in order.
    std::vector<QPointF> placesOf(const QString& text) const;
    std::vector<DrawnShape> shapesOf(DrawnShape::Kind kind) const;

    std::vector<DrawnText> texts;
    std::vector<DrawnShape> shapes;

private:
    QString font_ = QStringLiteral("initial");
    double size_ = 0;
    int width_ = 1;
    LineStyle style_ = LineStyle::Solid;
};

bool SamePoint(QPointF a, QPointF b);

// A transfer order filled in every field: a rent of 1250,07 to a housing
// cooperative, paid by Jan Kowalski.
TransferSlipRecord SampleSlip();

class TransferOrdersTest : public WindowTest {
protected:
    TransferOrdersTest()
    {
        edition = 1;
        systemLocale = QLocale(QLocale::Polish, QLocale::Poland);
    }
    void SetUp() override;

    // A counterparty with its name, address and bank account.
    qint64 addPayee(const QString& name, const QString& street, const QString& town, const QString& lk,
                    const QString& bank, const QString& account);
    // The user's own data in the settings row.
    void setPayer(const QString& first, const QString& last, const QString& street, const QString& town,
                  const QString& lk, const QString& bank, const QString& account);
    // A planned expense of a counterparty.
    qint64 addPlannedExpense(qint64 counterparty, double amount, const QString& description);
    // Puts the shipped copy strips (data/strips) into the program folder's dane/.
    void installStrips(const QStringList& letters = {"A", "B", "C", "D"});

    qint64 account = 0;
};

}  // namespace brivna::test
