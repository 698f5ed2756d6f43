#pragma once
// The small pieces the main window's areas are built from, each made by the
// source file of its area (frmMain_*.cpp): labels, frames, pictures and
// buttons named and placed in twips as the window's layout gives them.

#include <QString>

class QFrame;
class QLabel;
class QObject;
class QTimer;
class QToolButton;
class QWidget;

namespace brivna {

class ClickLabel;
enum class MainIconKind;

void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
// The painting mark of a control, read by the window colouring: "e" keeps the
// control out of the background painting, "t" gives a picture the marked-label
// background.
void Mark(QWidget* widget, const char* tag);
// Bold and left out of the background painting: a heading or a total.
void MarkHeading(QWidget* widget);
// Underlined under a pointing hand: a label that opens something when clicked.
void ShowAsLink(QWidget* widget);
QTimer* NewTimer(QObject* parent, const QString& name, int interval, bool enabled);
// A label's caption and a control's tool tip: the text of the key, or the
// design text while the key has none.
void SetCaption(QLabel* label, const char* key, const char* design);
void SetTip(QWidget* widget, const char* key, const char* design);

QLabel* NewMainLabel(QWidget* parent, const QString& name, const char* text);
ClickLabel* NewClickLabel(QWidget* parent, const QString& name, const char* text);
QFrame* NewMainFrame(QWidget* parent, const QString& name);
// A figure: right-aligned, empty until the figures are read.
QLabel* NewAmountLabel(QWidget* parent, const QString& name);
// A clickable picture of 16 pixels under a pointing hand.
ClickLabel* NewPicture(QWidget* parent, const QString& name, MainIconKind icon);
// A flat button with an icon, reached by Tab and left out of the painting.
QToolButton* NewToolButton(QWidget* parent, const QString& name, MainIconKind icon, int iconSize);

}  // namespace brivna
