#pragma once
// The transfer sheet window: the form in TransferSlip as one landscape sheet
// of four copies, scaled into the preview box `pic` (kept at 1.5 : 1 and
// centred in its container `kontener`), and printed on the printer chosen in
// the print dialog. TransferSlip.PrePrinted chooses the whole form on a blank
// sheet or only the values for a pre-printed sheet.

#include "core/ui/FormWindow.h"
#include "transferorders/TransferLayouts.h"

class QPushButton;

namespace brivna {

// The preview box: draws the sheet at its own size on a white ground.
class TransferSheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit TransferSheetPreview(QWidget* parent);
    // The factors of the preview: its width / 17000 and height / 12500 in twips.
    SheetScale scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmWydrukPrzelewu : public FormWindow {
    Q_OBJECT
public:
    explicit frmWydrukPrzelewu(QWidget* parent = nullptr);

    // The smallest client area, in twips.
    static constexpr int MinimumWidth = 5400;
    static constexpr int MinimumHeight = 3500;

    QWidget* kontener = nullptr;
    TransferSheetPreview* pic = nullptr;
    QPushButton* cmdDrukuj = nullptr;
    QPushButton* cmdOk = nullptr;

    void Form_Load();
    void Form_Resize();
    void cmdDrukuj_Click();
    void cmdOk_Click();

    // Prints the sheet: the print dialog (a printer or a PDF file), then the
    // four copies on a landscape page. Cancel prints nothing; when nothing
    // could be printed (no printer or file chosen, a printer or file that
    // fails) the user is told.
    void PrintTransferSheet();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace brivna
