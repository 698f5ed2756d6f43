#pragma once
// What the windows of the two companion programs (Devededu and Plondra) are
// made of: controls placed in twips, the side band in the system's highlight
// colours with the program's logo, and F1 for the window's help topic. The
// companions use no window code of Brivna's own; these few parts are theirs.

#include <QRect>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace brivna {

// A place given in twips, in pixels at 96 dpi (15 twips a pixel).
constexpr int TwipsToPixels(int twips) { return twips / 15; }
constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A word-wrapping label with its name at its place.
QLabel* PlacedLabel(QWidget* parent, const QString& name, const QRect& place);
// A label of the side band: the system's highlight colours, bold 8.25 pt when asked.
void PaintAsSideBand(QLabel* label, bool bold);
// A horizontal line from left to right (twips) at a height (twips), `width` pixels thick.
QFrame* PlacedLine(QWidget* parent, const QString& name, int left, int right, int top, int width);
// A button with its name at its place, not pressed by Enter.
QPushButton* PlacedButton(QWidget* parent, const QString& name, const QRect& place);
// Sets a button's caption, broken into two lines at a blank where one line
// is too wide for the button, so that a long caption shows whole.
void SetButtonCaption(QPushButton* button, const QString& caption);
// The logo in a picture box at its place.
QLabel* PlacedLogo(QWidget* parent, const QString& name, const QRect& place);
// A fixed-size window in an 8.25 pt sans-serif font, with the logo as its
// icon, whose F1 shows its help topic (HELP/<objectName>.html, else the
// contents) in the help window, as Brivna's windows do.
void SettleCompanionWindow(QDialog* window, const QString& name, int widthTwips, int heightTwips);

}  // namespace brivna
