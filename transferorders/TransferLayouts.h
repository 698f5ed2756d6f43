#pragma once
// The sheet of four bank forms, copies A to D in a 2 x 2 grid on one
// landscape page of 17000 x 12500 logical units (twips at a scale of 1), and
// its two layouts: the whole form drawn on a blank sheet, or only the values
// printed onto a pre-printed sheet of forms. A layout turns logical distances
// into target twips with the sheet's two scale factors (font sizes follow the
// horizontal one) and draws through a SheetTarget.

#include "core/state/SharedState.h"
#include "transferorders/SheetTarget.h"

#include <QChar>
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>

namespace brivna {

inline constexpr double SheetWidth = 17000;
inline constexpr double SheetHeight = 12500;

struct SheetScale {
    double x = 1;
    double y = 1;
};

// The factors of a printed sheet.
inline constexpr SheetScale PrintSheetScale{0.9923, 0.9378};

// The pictures of a blank sheet: the strip with the form's title that every
// copy carries at its left, and the strip of each copy's letter (A to D) at
// its right. A null picture draws nothing.
struct StripPictures {
    QImage title;
    std::array<QImage, 4> copies;
};

// The title strip, and the copy strips read from <folder>/A.bmp to D.bmp (a
// file that is missing or unreadable gives no strip for its copy).
StripPictures LoadStripPictures(const QString& folder);

// A caption (6 points at scale 1) and a value (11 points) at a target point.
void PrintTransferLabel(SheetTarget& target, const SheetScale& scale, QPointF at, const QString& text);
void PrintTransferValue(SheetTarget& target, const SheetScale& scale, QPointF at, const QString& text);

// One copy ("A" to "D"): the whole form, or only its values.
void DrawTransferBlank(SheetTarget& target, const SheetScale& scale, QChar letter, const TransferSlipRecord& slip,
                       const StripPictures& pictures);
void DrawTransferPreprinted(SheetTarget& target, const SheetScale& scale, QChar letter, const TransferSlipRecord& slip);

// The four copies, in the layout slip.PrePrinted chooses.
void DrawTransferSheet(SheetTarget& target, const SheetScale& scale, const TransferSlipRecord& slip,
                       const StripPictures& pictures);

}  // namespace brivna
