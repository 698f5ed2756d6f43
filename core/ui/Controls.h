#pragma once
// Makers of the controls of the windows laid out in code: each named (tests
// and the help key find it by name) and placed by its Left, Top, Width and
// Height in twips. Labels show their texts as plain text: the texts come from
// the data file and are never read as markup.

#include "core/ui/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace brivna {

inline void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

template <typename T>
T* New(QWidget* parent, const QString& name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

inline QLabel* NewLabel(QWidget* parent, const QString& name,
                        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = New<QLabel>(parent, name);
    label->setAlignment(alignment);
    return label;
}

// A button with its caption; Enter never presses it unless it is made the default.
inline QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption = QString())
{
    auto* button = New<QPushButton>(parent, name);
    button->setText(caption);
    button->setAutoDefault(false);
    return button;
}

// A label with its caption at its place.
inline QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* label = New<QLabel>(parent, name);
    label->setText(caption);
    label->setGeometry(place);
    return label;
}

// Shows a figure (a balance, a total) in a label of fixed width without
// cutting off its sign or its leading digits, as a right-aligned label too
// narrow for its text would: a figure too wide for the label is shown in a
// smaller type, down to three quarters of the label's own type size; one
// still too wide is cut at its right end with "…" and shown whole in the
// label's tool tip. A figure that fits shows in the label's own type, without
// a tool tip. The label's own type is its font at the first call.
void SetFittedFigure(QLabel* label, const QString& figure);

// Bold or underlined type on a control, the rest of its font kept.
void SetBold(QWidget* widget, bool bold = true);
void SetUnderlined(QWidget* widget, bool underline = true);

// A command button of a browser or dialog: Enter never presses it unless it
// is made the default, and a click leaves the focus where the user had it
// (on the tree or list the command acts on); Tab still reaches it.
inline QPushButton* NewCommand(QWidget* parent, const QString& name)
{
    auto* button = New<QPushButton>(parent, name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The text of a key, or the design-time text (UTF-8) when the key has no row.
QString TextOf(const char* key, const char* designText);

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& title, int left, int top, int width, int height);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height);
// A box with its label before it in the tab order; the label's mnemonic gives it the focus.
QLineEdit* MakeBox(QWidget* parent, const QString& name, QLabel* label, int left, int top, int width);
// Limits what can be typed or pasted into a box without cutting a longer
// text that the program puts there (QLineEdit::setMaxLength would cut it).
// A paste keeps its first characters that fit, as typing does, and only
// whole characters: an emoji across the limit goes whole (setMaxLength would
// keep half of it, which is stored as a replacement character).
void LimitTypedLength(QLineEdit* box, int length);
// The same for a multi-line box: what is typed or pasted beyond the length
// is taken out again, just before the caret.
void LimitTypedLength(QPlainTextEdit* box, int length);
// Takes out what a multi-line box holds beyond the length, just before the
// caret (where it was typed or pasted), in whole characters.
void CutTypedExcess(QPlainTextEdit* box, int length);
// A plain-text box lays out each paragraph of its text whole, in a time that
// grows with the paragraph's length and much faster than that for a long run
// without a blank; of the others it lays out only those in view. So a long
// text from outside (a help desk's answer of up to a megabyte) is shown with
// no paragraph longer than LongestShownParagraph characters: a longer one is
// broken into lines of that length at most, each ending after a blank where
// one stands in its second half, else inside the run. The text as received
// stays with the caller; only what the box shows has the extra line breaks.
inline constexpr qsizetype LongestShownParagraph = 4000;
QString InShortParagraphs(const QString& text, qsizetype longest = LongestShownParagraph);
void ShowLongPlainText(QPlainTextEdit* box, const QString& text);
// A button that Enter does not press unless it is made the default.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                        int height);
// The window's help button, a picture (its handler sends F1).
QPushButton* MakeHelpButton(QWidget* parent, int left, int top, int width, int height);

// A plain area painted as a picture box.
QWidget* MakePictureBox(QWidget* parent, const QString& name, int left, int top, int width, int height);

// A horizontal line; the window painting leaves it alone.
QFrame* MakeLine(QWidget* parent, const QString& name, int left, int top, int width);

// "name_index", the object name of an element of a control array.
QString Indexed(const char* name, int index);

// A caption without its mnemonic marks, for a place that shows none (a title).
QString WithoutMnemonic(QString text);

}  // namespace brivna
