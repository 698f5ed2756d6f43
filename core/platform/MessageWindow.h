#pragma once
// The program's message box, as Brivna (core/ui's frmMsgBox) and the
// companion programs show it: sized to its text, one of three icons, OK
// alone or Yes and No, the letter of a button's marked caption pressing it.
// The box grows with its text and stays on the screen with its buttons: a
// text taller than the screen leaves room for scrolls in the label's place.

#include <QDialog>

#include <array>
#include <functional>
#include <limits>

class QLabel;
class QPushButton;
class QScrollArea;

namespace brivna {

// Where the box puts its parts for a text, in twips: the window's inner size
// and the message label follow the text; the buttons stand 1600 wide with
// equal gaps (Yes and No) or centred (OK).
struct MsgBoxLayout {
    int lines = 0;  // label height in lines: line breaks + 2 (+ 1 for a cut line)
    int chars = 0;  // longest line in characters, at most 60
    int labelWidth = 0, labelHeight = 0;
    int formWidth = 0, formHeight = 0;
    int buttonTop = 0;
    int yesLeft = 0, noLeft = 0, okLeft = 0;
    bool scrolls = false;  // the text is taller than the label can be: it scrolls in it
    bool operator==(const MsgBoxLayout&) const = default;
};

// The height in twips that the text needs, wrapped at a width in twips.
using WrappedTextHeight = std::function<int(int width)>;

// The layout of a text. Its height in lines counts its line breaks, so a long
// paragraph that wraps may need more: given how high the wrapped text is,
// the label grows to hold all of it, and the window and the buttons' place
// with it, while the window stays within `mostFormHeight`; beyond that the
// text scrolls. A text that fits keeps the sizes its lines give.
MsgBoxLayout ComputeMsgBoxLayout(const QString& text, const WrappedTextHeight& textHeight = {},
                                 int mostFormHeight = std::numeric_limits<int>::max());

// How many times a pattern occurs in a text, overlapping ones included.
int CountOccurrences(const QString& text, const QString& pattern);
// The length of the longest line of a text (lines end at CR LF or LF).
int LongestLine(const QString& text);

// The 32 x 32 icon of an index: 0 information, 1 question, 2 warning.
QPixmap MsgBoxIcon(int icon);

class MessageWindow : public QDialog {
    Q_OBJECT
public:
    // The buttons' captions, each marking its letter with "&".
    MessageWindow(const QString& yesCaption, const QString& noCaption, QWidget* parent = nullptr);

    // Lays the box out for a text: buttons 1 (OK) or 2 (Yes and No), the
    // window's title and the icon's index.
    void PrepareBox(const QString& text, int buttons, const QString& title, int icon);
    // Lays the box out, shows it modally and returns 1 OK, 2 Yes or 3 No.
    int ShowBox(const QString& text, int buttons, const QString& title, int icon);
    // The answer so far: the button pressed, else what closing the box means
    // (OK for the OK box, No for the Yes/No box).
    int answer() const { return answer_; }
    // A letter key presses the visible button whose caption marks that
    // letter; true when a button was pressed.
    bool PressMarkedButton(int key, Qt::KeyboardModifiers modifiers);

    QLabel* lblKomunikat;
    // Holds the message when it is taller than the screen leaves room for.
    QScrollArea* scrKomunikat;
    std::array<QLabel*, 3> imgObrazek;
    QPushButton* cmdTak;
    QPushButton* cmdNie;
    QPushButton* cmdOk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void answerWith(int answer);

private:
    // The height in twips the message needs at a width in twips, in the box's font.
    int wrappedTextHeight(int width) const;
    // The most the window may be high, in twips: the screen less its title bar.
    int mostHeight() const;

    int answer_ = 1;
};

}  // namespace brivna
