#pragma once
// Painting of the program's windows with the user's colour profile
// (SetupCopy's colour fields): one set of colours while a window is the
// program's active window, another while a window opened over it is active.
//
// A window paints itself from its activation handlers:
//     Form_Activate:   ColourTargetForm = this; ColourActiveForm();
//     Form_Deactivate: ColourInactiveForm();
// (see Activation.h for routing the platform's activation to them).
//
// Controls are recognised by their Qt class: QLabel is a label, QGroupBox and
// a plain QFrame a frame, QRadioButton an option button, QPushButton and
// QToolButton command buttons. Picture boxes and list views are plain Qt
// widgets, so a window marks them with SetControlKind; a QLabel that shows a
// picture (an image control) is marked Unpainted. Check boxes, text boxes,
// combo boxes, trees, date pickers, charts and status bars are never painted;
// a window's menu bar and status bar keep the system's colours, whatever the
// window's background.
//
// A control's Tag text carries its painting mark ("e" or "t"), compared
// exactly:
//   "e" on a label: a marked label, with colours of its own;
//   "e" on a frame, option button or command button: its background stays as designed;
//   "e" on a picture box: left entirely as designed;
//   "t" on a picture box: the marked-label background while active.
//
// Colour texts are a decimal colour number (red + 256 green + 65536 blue) or
// "&H" with hexadecimal digits; a value with the highest bit set ("&H8000000F")
// names a system colour by the index in its low byte and is taken from the
// palette's matching role. A text that is no colour leaves the element as it was.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractItemView;
class QWidget;

namespace brivna {

// The window that ColourActiveForm and ColourInactiveForm paint; empties
// itself when the window goes.
inline QPointer<QWidget> ColourTargetForm;

enum class ControlKind { Unpainted, Label, Frame, OptionButton, CommandButton, PictureBox, ListView };

// The painting mark of a control (its Tag text).
void SetTag(QWidget* control, const QString& tag);
QString Tag(const QWidget* control);

// The kind a control is painted as: the one set here, else the one its class gives.
void SetControlKind(QWidget* control, ControlKind kind);
ControlKind KindOfControl(const QWidget* control);

// A 32-bit colour value: blue, green, red from the high byte down, or a system
// colour when the highest bit is set. Nothing for an unknown system colour or
// a value above 0xFFFFFF without that bit.
std::optional<QColor> ColourFromValue(quint32 value);
// A colour text as the window painting reads it: the whole text must be a
// number (blanks around it allowed); nothing otherwise.
std::optional<QColor> ColourFromText(const QString& text);

// The five painting routines; each walks every control of the window once,
// those inside frames and picture boxes included.
void SetFormBackColour(QWidget* window, const QString& colour);
void SetPictureBoxesBackColour(QWidget* window, const QString& colour, const QString& taggedColour);
void SetControlsForeColour(QWidget* window, const QString& colour);
void SetButtonsBackColour(QWidget* window, const QString& colour);
void SetMarkedLabelsColours(QWidget* window, const QString& backColour, const QString& textColour);

// Paint the window in ColourTargetForm with the active or the inactive colours.
void ColourActiveForm();
void ColourInactiveForm();

// Paints every window again in the state it was last painted in (active or
// inactive), with the profile as it now stands, so that a changed profile
// shows at once and not only at each window's next activation.
void RepaintOpenWindows();

// One control's background or text in a colour text, the way the window
// painting colours a control of its kind (a command button's face, a list
// view's text); a text that is no colour leaves the control as it was.
void SetControlBackColour(QWidget* control, const QString& colour);
void SetControlForeColour(QWidget* control, const QString& colour);

// ---- List row stripes ----------------------------------------------------------

// A colour text as the list stripes read it: its leading number (blanks
// skipped; decimal, or "&H" with up to eight hexadecimal digits), rounded to a
// whole number; a text without a leading number gives 0 (black). Nothing when
// the number is no colour.
std::optional<QColor> StripeColourFromText(const QString& text);

// Lays alternating bands of the two colours, each one row high, under a list
// in report form (a QTreeView or QTableView), tiled over its whole area, the
// empty part below the rows included. The upper colour lies under the first
// row. Any other list, or a colour text that is no colour, leaves the list
// without bands. The list is also marked as a list view for the window painting,
// which gives it its text colour. Call it again after the list's font changes.
void ColourListViewRows(QAbstractItemView* list, const QString& upperColour, const QString& lowerColour);

}  // namespace brivna
