#include "transferorders/TransferLayouts.h"

#include "core/data/Environment.h"
#include "core/data/Texts.h"
#include "transferorders/AmountInWords.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <initializer_list>

namespace brivna {

namespace {

constexpr std::array<QChar, 4> CopyLetters = {u'A', u'B', u'C', u'D'};

// Where a copy's logical points land on the target: its origin plus the
// scaled point.
class CopyPlace {
public:
    CopyPlace(QPointF origin, const SheetScale& scale) : origin_(origin), scale_(scale) {}
    QPointF operator()(double x, double y) const { return origin_ + QPointF(x * scale_.x, y * scale_.y); }

private:
    QPointF origin_;
    SheetScale scale_;
};

// Column 0 for A and C, row 0 for A and B.
int CopyColumn(QChar letter) { return letter == u'B' || letter == u'D' ? 1 : 0; }
int CopyRow(QChar letter) { return letter == u'C' || letter == u'D' ? 1 : 0; }

QString SenderAccountLine(const TransferSlipRecord& slip)
{
    return slip.SenderLk + u' ' + slip.SenderBank + QStringLiteral("  ") + slip.SenderAccount;
}

// A deposit form carries the amount in words where a transfer order has the payer's account.
QString PayerAccountOrWords(const TransferSlipRecord& slip)
{
    return slip.IsDepositSlip ? FormatAmountDigitWords(slip.Amount) : SenderAccountLine(slip);
}

QString AmountFigure(const TransferSlipRecord& slip) { return QStringLiteral("==") + slip.Amount + u'='; }

// The form's title set from bottom to top, black on white.
QImage TitleStrip()
{
    QImage strip(35, 591, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.translate(0, strip.height());
    painter.rotate(-90);
    painter.drawText(QRectF(0, 0, strip.height(), strip.width()), Qt::AlignCenter,
                     QStringLiteral("POLECENIE PRZELEWU / WPŁATA GOTÓWKOWA"));
    painter.end();
    return strip.convertToFormat(QImage::Format_Mono);
}

// A strip is painted 120 wide and 2000 high, the width scaled by the sheet's
// vertical factor and the height by its horizontal one.
QRectF StripPlace(QPointF topLeft, const SheetScale& scale) { return {topLeft, QSizeF(120 * scale.y, 2000 * scale.x)}; }

// A value at a logical point of its copy.
struct PlacedValue {
    double x, y;
    QString text;
};

void PrintTransferValues(SheetTarget& target, const SheetScale& scale, const CopyPlace& at,
                         std::initializer_list<PlacedValue> values)
{
    for (const PlacedValue& value : values)
        PrintTransferValue(target, scale, at(value.x, value.y), value.text);
}

void DottedLine(SheetTarget& target, QPointF from, QPointF to)
{
    target.setLineStyle(SheetTarget::LineStyle::Dotted);
    target.drawLine(from, to);
    target.setLineStyle(SheetTarget::LineStyle::Solid);
}

}  // namespace

StripPictures LoadStripPictures(const QString& folder)
{
    StripPictures pictures;
    pictures.title = TitleStrip();
    const QDir dir(folder);
    for (std::size_t i = 0; i < CopyLetters.size(); ++i)
        pictures.copies[i] = QImage(dir.filePath(QString(CopyLetters[i]) + QStringLiteral(".bmp")));
    return pictures;
}

void PrintTransferLabel(SheetTarget& target, const SheetScale& scale, QPointF at, const QString& text)
{
    target.setFontSize(6 * scale.x);
    target.printText(at, text);
}

void PrintTransferValue(SheetTarget& target, const SheetScale& scale, QPointF at, const QString& text)
{
    target.setFontSize(11 * scale.x);
    target.printText(at, text);
}

void DrawTransferBlank(SheetTarget& target, const SheetScale& scale, QChar letter, const TransferSlipRecord& slip,
                       const StripPictures& pictures)
{
    // The copies of a blank sheet lie 7980 by 5900 apart, 200 (unscaled) from the left edge.
    const CopyPlace at(QPointF(200 + CopyColumn(letter) * 7980 * scale.x, CopyRow(letter) * 5900 * scale.y), scale);
    target.setDrawWidth(1);
    target.setLineStyle(SheetTarget::LineStyle::Solid);

    // The upper copies are cut off along the sheet's top.
    if (CopyRow(letter) == 0)
        DottedLine(target, at(20, 350), at(8000, 350));

    target.drawBox(at(20, 500), at(8000, 6100));     // outer frame
    target.drawBox(at(7700, 500), at(7700, 5000));   // rule right of the bands
    target.drawBox(at(400, 4700), at(4000, 5900));   // lower left box
    target.drawBox(at(5800, 4700), at(7100, 5900));  // lower right box
    target.drawBox(at(4000, 5000), at(5800, 5000));  // rule between the lower boxes
    target.drawBox(at(7100, 5000), at(8000, 5000));  // rule right of the lower right box
    target.drawBox(at(20, 4597), at(8000, 4597));    // rule below the bands
    for (int band = 0; band < 9; ++band) {
        const double top = 500 + band * 455;
        target.drawBox(at(400, top), at(7700, top + 455));
    }

    target.setDrawWidth(2);
    target.drawBox(at(400, 1410), at(900, 1865));    // payee's check number
    target.drawBox(at(900, 1410), at(7700, 1865));   // payee's bank and account
    target.drawBox(at(400, 1865), at(2250, 2320));   // left end of the amount band
    target.drawBox(at(4400, 1865), at(7700, 2320));  // amount
    target.setDrawWidth(1);
    target.drawBox(at(2450, 1950), at(2730, 2230));  // deposit form mark
    target.drawBox(at(2800, 1950), at(3080, 2230));  // transfer order mark

    target.setLineStyle(SheetTarget::LineStyle::Dotted);
    target.drawCircle(at(6450, 5300), 400 * scale.x);  // the bank's stamp
    target.setLineStyle(SheetTarget::LineStyle::Solid);
    DottedLine(target, at(20, 6250), at(8000, 6250));

    // The copy's letter in the form's own font, on every copy alike.
    target.setFontName(Env.FixedFontName);
    PrintTransferValue(target, scale, at(7340, 4650), QString(letter));

    target.drawPicture(pictures.title, StripPlace(at(200, 1450), scale));
    const QImage& copyStrip = pictures.copies[std::size_t(CopyRow(letter) * 2 + CopyColumn(letter))];
    target.drawPicture(copyStrip, StripPlace(at(7800, 1300), scale));

    const struct {
        double x, y;
        const char* key;
    } captions[] = {
        {480, 510, "frmWydrukPrzelewu5"},   {480, 960, "frmWydrukPrzelewu6"},    {1100, 1430, "frmWydrukPrzelewu7"},
        {3500, 1880, "frmWydrukPrzelewu8"}, {4700, 1880, "frmWydrukPrzelewu9"},  {480, 2340, "frmWydrukPrzelewu10"},
        {480, 2790, "frmWydrukPrzelewu11"}, {480, 3240, "frmWydrukPrzelewu12"},  {480, 3690, "frmWydrukPrzelewu13"},
        {480, 4150, "frmWydrukPrzelewu14"}, {4400, 5150, "frmWydrukPrzelewu15"},
    };
    PrintTransferLabel(target, scale, at(480, 1430), QStringLiteral("L.k"));
    for (const auto& caption : captions)
        PrintTransferLabel(target, scale, at(caption.x, caption.y), GetText(QLatin1String(caption.key)));

    PrintTransferValue(target, scale, at(2520, 1955), slip.IsDepositSlip ? QStringLiteral("X") : QStringLiteral(" "));
    PrintTransferValue(target, scale, at(2883, 1955), slip.IsDepositSlip ? QStringLiteral(" ") : QStringLiteral("X"));

    PrintTransferValues(target, scale, at,
                        {{480, 660, slip.RecipientName},
                         {480, 1110, slip.RecipientNameCd},
                         {480, 1560, slip.RecipientLk},
                         {1100, 1560, slip.RecipientBank + QStringLiteral("  ") + slip.RecipientAccount},
                         {3500, 2020, slip.Currency},
                         {4700, 2020, AmountFigure(slip)},
                         {480, 2490, PayerAccountOrWords(slip)},
                         {480, 2960, slip.SenderName},
                         {480, 3420, slip.SenderNameCd},
                         {480, 3860, slip.Title},
                         {480, 4320, slip.TitleCd}});
}

void DrawTransferPreprinted(SheetTarget& target, const SheetScale& scale, QChar letter, const TransferSlipRecord& slip)
{
    // The copies of a pre-printed sheet lie 8650 by 6500 apart from the printer's origin.
    const CopyPlace at(QPointF(CopyColumn(letter) * 8650 * scale.x, CopyRow(letter) * 6500 * scale.y), scale);
    target.setFontName(Env.FixedFontName);

    PrintTransferValue(target, scale, at(2700, 1560), slip.IsDepositSlip ? QStringLiteral("X") : QStringLiteral(" "));
    PrintTransferValue(target, scale, at(3000, 1550), slip.IsDepositSlip ? QStringLiteral(" ") : QStringLiteral("X"));

    PrintTransferValues(target, scale, at,
                        {{600, 0, slip.RecipientName},
                         {600, 540, slip.RecipientNameCd},
                         {600, 1020, slip.RecipientLk},
                         {1100, 1020, slip.RecipientBank},
                         {3400, 1020, slip.RecipientAccount},
                         {5000, 1530, AmountFigure(slip)},
                         {600, 2120, PayerAccountOrWords(slip)},
                         {600, 2600, slip.SenderName},
                         {600, 3150, slip.SenderNameCd},
                         {600, 3700, slip.Title},
                         {600, 4150, slip.TitleCd}});
}

void DrawTransferSheet(SheetTarget& target, const SheetScale& scale, const TransferSlipRecord& slip,
                       const StripPictures& pictures)
{
    for (const QChar letter : CopyLetters) {
        if (slip.PrePrinted)
            DrawTransferPreprinted(target, scale, letter, slip);
        else
            DrawTransferBlank(target, scale, letter, slip, pictures);
    }
}

}  // namespace brivna
