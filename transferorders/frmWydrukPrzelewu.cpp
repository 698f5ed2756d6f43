/*
 * Draws the same transfer sheet on two surfaces, the preview box on screen and a page from the
 * print dialog. Both paths meet in DrawSheet, which reads HandOver.TransferSlip at the moment of
 * drawing, so the slip must be filled before the window shows and stay unchanged while it is open,
 * or preview and print would differ. A resize lays out the window again, and the preview derives
 * its scale from its new size; printing uses the fixed PrintSheetScale, so the window's size has
 * no effect on paper.
 */
#include "transferorders/frmWydrukPrzelewu.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"

#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <cmath>

namespace brivna {

namespace {

// The preview box keeps this ratio of width to height.
constexpr double PreviewAspect = 1.5;

// The target turns sheet measures into device dots by dotsPerInch, while scale stretches the sheet
// itself; screen and printer differ in these two values only. The strip pictures are loaded from
// the data folder on each call, so also on each repaint of the preview.
void DrawSheet(QPainter& painter, double dotsPerInch, const SheetScale& scale)
{
    PainterSheetTarget target(painter, dotsPerInch);
    DrawTransferSheet(target, scale, HandOver.TransferSlip, LoadStripPictures(DataFolder()));
}

// The sheet on a printer set up in the print dialog; false when it could not print.
bool PrintSheet(QPrinter& printer)
{
    // The sheet is landscape; the orientation belongs to this job's printer
    // object only, so the user's printer keeps its own default.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The orientation is set before begin() because Qt applies it to pages started afterwards, not
    // to one already being painted.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printer's own resolution goes in, so the sheet keeps its physical size whether the
    // device has 600 or 1200 dots per inch.
    DrawSheet(painter, printer.logicalDpiX(), PrintSheetScale);
    return painter.end();
}

}  // namespace

TransferSheetPreview::TransferSheetPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic"));
    // The window colours leave the sheet white.
    SetControlKind(this, ControlKind::PictureBox);
    SetTag(this, QStringLiteral("e"));
}

SheetScale TransferSheetPreview::scale() const { return {Twips(width()) / SheetWidth, Twips(height()) / SheetHeight}; }

void TransferSheetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSheet(painter, logicalDpiX(), scale());
}

frmWydrukPrzelewu::frmWydrukPrzelewu(QWidget* parent) : FormWindow(FormNames::frmWydrukPrzelewu, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Wydruk"));
    setMinimumSize(Pixels(MinimumWidth), Pixels(MinimumHeight));

    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Zamknij"), 0, 0, 1620, 495);
    kontener = MakePictureBox(this, QStringLiteral("kontener"), 0, 0, 8925, 6000);
    pic = new TransferSheetPreview(kontener);
    cmdDrukuj = MakeButton(this, QStringLiteral("cmdDrukuj"), QStringLiteral("&Drukuj"), 0, 0, 1620, 495);
    setTabOrder(cmdOk, cmdDrukuj);
    // Qt holds back the resize event of a hidden window until it is shown, so Form_Resize, which
    // uses the buttons, kontener and pic, first runs when all of them exist.
    resize(Pixels(8925), Pixels(7095));

    connect(cmdDrukuj, &QPushButton::clicked, this, &frmWydrukPrzelewu::cmdDrukuj_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmWydrukPrzelewu::cmdOk_Click);
}

void frmWydrukPrzelewu::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmWydrukPrzelewu1", T::Title},
        {cmdDrukuj, "frmWydrukPrzelewu2"},
        {cmdOk, "frmWydrukPrzelewu4"},
    });
    cmdDrukuj->setToolTip(GetText(QStringLiteral("frmWydrukPrzelewu3")) + u' ');
    Form_Resize();
}

void frmWydrukPrzelewu::resizeEvent(QResizeEvent* event)
{
    FormWindow::resizeEvent(event);
    Form_Resize();
}

// The buttons stay at the bottom right, the container fills the rest, and the
// preview box is as large as fits it at 1.5 : 1, centred.
void frmWydrukPrzelewu::Form_Resize()
{
    const int width = Twips(this->width());
    const int height = Twips(this->height());
    const int buttonsTop = height - 495 - 150;
    Place(cmdOk, width - 1620 - 120, buttonsTop, 1620, 495);
    Place(cmdDrukuj, width - 2 * (1620 + 120), buttonsTop, 1620, 495);

    const int containerWidth = width;
    // Room for the buttons and a gap above them comes off first: a window 7095 twips high gives
    // 7095 - 645 - 150 = 6300. The lower bound of 0 keeps a very low window from asking for a
    // negative height.
    const int containerHeight = std::max(0, buttonsTop - 150);
    Place(kontener, 0, 0, containerWidth, containerHeight);
    int previewWidth = containerWidth;
    int previewHeight = int(std::lround(containerWidth / PreviewAspect));
    // The full width is tried first and given up only when the container is wider than 1.5 : 1. At
    // 8925 by 6300 (1.42) the box is 8925 by 5950, with 175 above it; at 12000 by 6300 (1.9) the
    // height rules and the box is 9450 by 6300, with 1275 to its left. The test for a height above
    // 0 also prevents a division by zero.
    if (containerHeight > 0 && double(containerWidth) / containerHeight > PreviewAspect) {
        previewHeight = containerHeight;
        previewWidth = int(std::lround(containerHeight * PreviewAspect));
    }
    Place(pic, (containerWidth - previewWidth) / 2, (containerHeight - previewHeight) / 2, previewWidth, previewHeight);
    pic->update();
}

void frmWydrukPrzelewu::cmdOk_Click() { reject(); }

void frmWydrukPrzelewu::cmdDrukuj_Click() { PrintTransferSheet(); }

void frmWydrukPrzelewu::PrintTransferSheet()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!AskPrinter(printer, this, false))
        return;
    if (!PrintSheet(printer))
        MyMsgBox(GetText(QStringLiteral("frmWydrukPrzelewu16"), QStringLiteral("Nie udało się wydrukować przelewu.")),
                 1, windowTitle(), 2);
}

}  // namespace brivna
