/*
 * Draws the splash window shown while the program loads, along with the product logo, which is
 * painted in code instead of read from an image. The constructor lays out the labels with built-in
 * captions, then Form_Load replaces them with stored texts where there are some. SayUpgrading
 * later switches the waiting line between loading and upgrading, using the loading text that
 * Form_Load kept.
 */
#include "core/dialogs/frmStart.h"

#include "core/data/Texts.h"
#include "core/platform/Edition.h"
#include "core/ui/FormNames.h"
#include "core/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace brivna {

namespace {

// Shared by the product name and the address line at the bottom.
const QColor Ink(20, 60, 110);

}  // namespace

// Paints the logo on a transparent square of size by size pixels.
QPixmap ProductLogo(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes below use a 96-unit grid: at size 48 the factor is 0.5, so the tile's 92 units
    // become 46 pixels. The divisor must stay 96.0, as an integer division would give 0 for sizes
    // under 96.
    p.scale(size / 96.0, size / 96.0);
    // A rounded tile with three rising bars and a coin.
    QLinearGradient tile(0, 0, 96, 96);
    tile.setColorAt(0, QColor(40, 150, 110));
    tile.setColorAt(1, QColor(20, 90, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 92, 92), 18, 18);
    p.setBrush(QColor(255, 255, 255, 230));
    // The three bars share the baseline 80 (56 + 24, 44 + 36, 32 + 48), so a change of height
    // needs a matching change of top.
    p.drawRoundedRect(QRectF(18, 56, 14, 24), 3, 3);
    p.drawRoundedRect(QRectF(38, 44, 14, 36), 3, 3);
    p.drawRoundedRect(QRectF(58, 32, 14, 48), 3, 3);
    p.setBrush(QColor(250, 200, 60));
    p.setPen(QPen(QColor(190, 140, 20), 2));
    p.drawEllipse(QRectF(56, 10, 22, 22));
    return picture;
}

frmStart::frmStart(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(FormNames::frmStart);
    setFixedSize(TwipsRect(0, 0, 6000, 3300).size());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(40, 40, 40));
    setPalette(colours);
    setAutoFillBackground(true);

    auto makeLabel = [this](const char* name, const QString& caption, const QRect& place) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(place);
        return label;
    };
    picLogo = makeLabel("picLogo", QString(), TwipsRect(300, 300, 1440, 1440));
    // The logo takes its size from the label, so makeLabel must have set the geometry first.
    picLogo->setPixmap(ProductLogo(picLogo->width()));
    Label3 = makeLabel("Label3", QStringLiteral("Brivna"), TwipsRect(2040, 480, 3720, 660));
    QFont title = Label3->font();
    title.setPixelSize(34);
    title.setBold(true);
    Label3->setFont(title);
    QPalette ink = Label3->palette();
    ink.setColor(QPalette::WindowText, Ink);
    Label3->setPalette(ink);
    Label4 = makeLabel("Label4", QString(), TwipsRect(2070, 1200, 3690, 255));
    Label2 = makeLabel("Label2", QStringLiteral("proszę czekać - trwa ładowanie programu ..."),
                       TwipsRect(300, 1980, 5400, 255));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(TwipsRect(300, 2400, 5400, 30));
    Label5 = makeLabel("Label5", QStringLiteral("Odwiedź nas w internecie:"), TwipsRect(300, 2580, 5400, 255));
    Label1 = makeLabel("Label1", QStringLiteral("www.brivna.example"), TwipsRect(300, 2850, 5400, 255));
    Label1->setPalette(ink);
    // The labels must exist by now, because their captions serve as fallbacks.
    Form_Load();
}

// Each label's current caption is handed to GetText as the fallback, so a missing text leaves the
// label as it was.
void frmStart::Form_Load()
{
    Label5->setText(GetText(QStringLiteral("frmStart1"), Label5->text()));
    // Kept in a member so that SayUpgrading(false) can bring the loading line back after an
    // upgrade.
    loadingText_ = GetText(QStringLiteral("frmStart2"), Label2->text());
    Label2->setText(loadingText_);
    Label4->setText(GetText(QStringLiteral("frmStart3"), Label4->text()));
    Label1->setText(GetText(QStringLiteral("frmStart4"), Label1->text()));
    // The product name is the edition's own, as in the main window's title.
    Label3->setText(EditionTitle());
}

void frmStart::SayUpgrading(bool upgrading)
{
    // A file being brought up to date is one of an earlier version, which may
    // lack this text: the fallback is the edition's own.
    const QString fallback = Env.EditionLanguage == 1
                                 ? QStringLiteral("proszę czekać - trwa uaktualnianie pliku danych ...")
                                 : QStringLiteral("Please wait, the data file is being updated...");
    // Relies on Form_Load having filled loadingText_, which the constructor sees to.
    Label2->setText(upgrading ? GetText(QStringLiteral("frmStart5"), fallback) : loadingText_);
}

void frmStart::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A frameless window draws its own border.
    QPainter p(this);
    p.setPen(QColor(120, 130, 140));
    // A one-pixel outline reaches one pixel past the rectangle's width and height: for a width of
    // 400 the right edge would fall on column 400, while the last visible one is 399. Hence the
    // shrinking by 1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace brivna
