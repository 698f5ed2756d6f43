#include "core/ui/Controls.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/ui/Colouring.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace brivna {

QString TextOf(const char* key, const char* designText)
{
    return GetText(QLatin1String(key), QString::fromUtf8(designText));
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& title, int left, int top, int width, int height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(TwipsRect(left, top, width, height));
    return frame;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(TwipsRect(left, top, width, height));
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const QString& name, QLabel* label, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(TwipsRect(left, top, width, 315));
    if (label)
        label->setBuddy(box);
    return box;
}

namespace {

// Where text that came in and ends at `end` is cut so that `excess` units
// go: a character of two units (an emoji) that the cut would split goes whole.
qsizetype cutStart(const QString& text, qsizetype end, qsizetype excess)
{
    return LeftWhole(text, std::max<qsizetype>(0, end - excess)).size();
}

// Cuts what the user types or pastes into a box to the limit, as a maximum
// length does, but never a text the program puts there. QLineEdit tells of a
// user's change with textEdited before textChanged, so when the change comes
// in, the length before it is still known. The length is read from the box,
// not from the signal: a cut made inside textEdited is announced first, and
// the outer textChanged that follows still carries the uncut text.
class TypedLengthLimit : public QObject {
public:
    TypedLengthLimit(QLineEdit* box, int limit) : QObject(box), box_(box), limit_(limit), length_(box->text().size())
    {
        connect(box, &QLineEdit::textEdited, this, &TypedLengthLimit::cut);
        connect(box, &QLineEdit::textChanged, this, [this] { length_ = box_->text().size(); });
    }

private:
    // What came in ends at the cursor: its last characters go, so the text
    // before and after it stays and the first characters that fit come in.
    // A longer text that the program put there may shrink but not grow. The
    // text is the box's own, not the signal's: a cut made meanwhile by
    // another limit on the box has been made.
    void cut()
    {
        const QString text = box_->text();
        const qsizetype excess = text.size() - std::max<qsizetype>(limit_, length_);
        if (excess <= 0)
            return;
        const int end = box_->cursorPosition();
        const int start = int(cutStart(text, end, excess));
        box_->setSelection(start, end - start);
        box_->del();
    }

    QLineEdit* box_;
    int limit_;
    qsizetype length_;
};

}  // namespace

void LimitTypedLength(QLineEdit* box, int length) { new TypedLengthLimit(box, length); }

void LimitTypedLength(QPlainTextEdit* box, int length)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] { CutTypedExcess(box, length); });
}

void CutTypedExcess(QPlainTextEdit* box, int length)
{
    const QString text = box->toPlainText();
    const qsizetype excess = text.size() - length;
    if (excess <= 0)
        return;
    const QSignalBlocker quiet(box);
    QTextCursor cursor = box->textCursor();
    const int end = cursor.position();
    cursor.setPosition(int(cutStart(text, end, excess)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    box->setTextCursor(cursor);
}

namespace {

// The characters that end a paragraph in a plain-text box.
bool EndsParagraph(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

// Where the line of a paragraph too long to show whole ends: after the last
// blank of its second half, else at the longest length, but never inside a
// character written in two code units. Looks at no more than the line.
qsizetype LineEnd(const QString& text, qsizetype start, qsizetype longest)
{
    const qsizetype end = start + longest;
    for (qsizetype i = end - 1; i >= start + longest / 2; --i) {
        if (text[i] == u' ' || text[i] == u'\t')
            return i + 1;
    }
    return text[end - 1].isHighSurrogate() && end - 1 > start ? end - 1 : end;
}

}  // namespace

QString InShortParagraphs(const QString& text, qsizetype longest)
{
    QString shown;
    shown.reserve(text.size() + text.size() / longest);
    qsizetype start = 0;  // where the paragraph, or its part not shown yet, begins
    while (start < text.size()) {
        // The paragraph's end within reach of one line, if it is there.
        const auto reach = text.cbegin() + std::min(text.size(), start + longest + 1);
        const auto paragraphEnd = std::find_if(text.cbegin() + start, reach, EndsParagraph);
        const bool broken = paragraphEnd == reach && text.size() - start > longest;
        const qsizetype end =
            broken ? LineEnd(text, start, longest) : std::min(text.size(), qsizetype(paragraphEnd - text.cbegin()) + 1);
        shown += QStringView(text).mid(start, end - start);
        if (broken)
            shown += u'\n';
        start = end;
    }
    return shown;
}

void ShowLongPlainText(QPlainTextEdit* box, const QString& text) { box->setPlainText(InShortParagraphs(text)); }

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                        int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(TwipsRect(left, top, width, height));
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeHelpButton(QWidget* parent, int left, int top, int width, int height)
{
    QPushButton* button = MakeButton(parent, QStringLiteral("cmdPomoc"), QString(), left, top, width, height);
    button->setIcon(MainIcon(MainIconKind::Help));
    button->setIconSize(QSize(Pixels(height) - 10, Pixels(height) - 10));
    return button;
}

QWidget* MakePictureBox(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setGeometry(TwipsRect(left, top, width, height));
    SetControlKind(box, ControlKind::PictureBox);
    return box;
}

QFrame* MakeLine(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(TwipsRect(left, top, width, 30));
    SetControlKind(line, ControlKind::Unpainted);
    return line;
}

QString Indexed(const char* name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

QString WithoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

namespace {

// The label's font before any fitting: what a figure that fits is shown in.
const char* const OwnFontProperty = "brivnaOwnFont";
// The smallest type a figure is shrunk to, as a share of the label's own.
constexpr double SmallestFigureShare = 0.75;

// The width a label gives its text: inside its frame and margins, less the
// indent on its aligned side.
int TextRoom(const QLabel* label, const QFontMetrics& metrics)
{
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

}  // namespace

void SetFittedFigure(QLabel* label, const QString& figure)
{
    QVariant own = label->property(OwnFontProperty);
    if (!own.isValid()) {
        own = label->font();
        label->setProperty(OwnFontProperty, own);
    }
    // Sizes in pixels or in points, whichever the label's font is given in.
    QFont font = own.value<QFont>();
    const bool inPixels = font.pixelSize() > 0;
    const double ownSize = inPixels ? font.pixelSize() : font.pointSizeF();
    const double smallest = ownSize * SmallestFigureShare;
    const double step = inPixels ? 1 : 0.5;
    for (double size = ownSize;; size -= step) {
        if (inPixels)
            font.setPixelSize(int(size));
        else
            font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        const int room = TextRoom(label, metrics);
        const bool fits = metrics.horizontalAdvance(figure) <= room;
        if (fits || size - step < smallest) {
            label->setFont(font);
            label->setText(fits ? figure : metrics.elidedText(figure, Qt::ElideRight, room));
            label->setToolTip(fits ? QString() : figure);
            return;
        }
    }
}

void SetBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

void SetUnderlined(QWidget* widget, bool underline)
{
    QFont font = widget->font();
    font.setUnderline(underline);
    widget->setFont(font);
}

}  // namespace brivna
