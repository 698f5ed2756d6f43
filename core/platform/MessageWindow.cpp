/*
 * Lays out and runs a modal message box whose size follows its text. ShowBox calls PrepareBox,
 * which puts the text in the label, has ComputeMsgBoxLayout work out the sizes in twips from the
 * label's measured height, and places the widgets in pixels. A click, or a letter key caught by
 * the event filter and turned into a click, goes through answerWith, which stores the answer and
 * ends the modal loop. The label's font and text must be set before measuring, and answer_ is
 * reset at each preparation, so one window can serve many messages.
 */
#include "core/platform/MessageWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace brivna {

namespace {

// A positive quotient rounded to a whole number, halves to the even one.
int DivideRoundingHalfToEven(int numerator, int denominator)
{
    const int quotient = numerator / denominator;
    const int twiceRemainder = 2 * (numerator % denominator);
    // 3 / 2 leaves a tie with an odd quotient 1 and gives 2; 5 / 2 leaves a tie with an even
    // quotient 2 and stays 2.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// Messages may break their lines with CR LF or with LF alone.
QString WithPlainLineBreaks(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return plain;
}

constexpr int IconLeft = 240, IconTop = 240;
constexpr int LabelLeft = 840, LabelTop = 240;
constexpr int ButtonWidth = 1600, ButtonHeight = 500;
constexpr int LineHeight = 255;
// The window's height beyond its label's: the margin above, the buttons and below.
constexpr int FormHeightBesideLabel = 1380;

// Window geometry is given in twips: 15 twips to a pixel at 96 dots per inch.
int pixels(int twips) { return int(std::lround(twips / 15.0)); }
int twips(int pixels) { return pixels * 15; }
QRect twipsRect(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

}  // namespace

int CountOccurrences(const QString& text, const QString& pattern)
{
    // An empty pattern would match at every position, so it counts as not occurring.
    if (pattern.isEmpty())
        return 0;
    int count = 0;
    // The search moves on by one character, not by the pattern's length: "aa" is found twice in
    // "aaa".
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + 1))
        ++count;
    return count;
}

int LongestLine(const QString& text)
{
    qsizetype longest = 0;
    for (const QString& line : WithPlainLineBreaks(text).split(u'\n'))
        longest = qMax(longest, line.size());
    return int(longest);
}

MsgBoxLayout ComputeMsgBoxLayout(const QString& text, const WrappedTextHeight& textHeight, int mostFormHeight)
{
    const QString plain = WithPlainLineBreaks(text);
    MsgBoxLayout l;
    // One break gives 1 + 2 = 3 lines, a label of 765 twips or 51 pixels.
    l.lines = CountOccurrences(plain, QStringLiteral("\n")) + 2;
    l.chars = LongestLine(plain);
    // The width stops growing at 60 characters, 7260 twips; one line is added for the wrapping,
    // however long the line is, and the measured height below covers the rest.
    if (l.chars > 60) {
        l.chars = 60;
        l.lines += 1;
    }
    // The minimum width holds up to 21 characters (2541 twips); 22 already give 2662.
    l.labelWidth = qMax(l.chars * 121, 2600);
    // Lines are counted at their breaks; a paragraph may wrap into more of them.
    const int needed = textHeight ? textHeight(l.labelWidth) : 0;
    // Without a measuring function the counted lines alone decide, and the text never scrolls.
    l.labelHeight = std::max(l.lines * LineHeight, needed);
    // The window stays on the screen, with its buttons; the text scrolls in the rest.
    const int mostLabelHeight = std::max(mostFormHeight - FormHeightBesideLabel, LineHeight);
    // The cap can cut just the spare height: with at most 620 twips, three counted lines (765)
    // shrink to 620, yet a text that needs 390 still fits and does not scroll. The label keeps at
    // least one line, even if the window then exceeds its limit.
    if (l.labelHeight > mostLabelHeight) {
        l.labelHeight = mostLabelHeight;
        l.scrolls = needed > mostLabelHeight;
    }
    l.formHeight = l.labelHeight + FormHeightBesideLabel;
    l.formWidth = l.labelWidth + 1200;
    // The label's top margin of 240 and a gap of 225; below the 500 of the buttons, 415 remain of
    // the 1380.
    l.buttonTop = l.labelHeight + 465;
    // Three equal gaps, left, between and right: a window 3800 wide leaves 600, so Yes stands at
    // 200 and No at 2 * 200 + 1600 = 2000. OK alone would stand at 1100.
    l.yesLeft = DivideRoundingHalfToEven(l.formWidth - 2 * ButtonWidth, 3);
    l.noLeft = 2 * l.yesLeft + ButtonWidth;
    l.okLeft = DivideRoundingHalfToEven(l.formWidth - ButtonWidth, 2);
    return l;
}

// An index other than 1 or 2 gets the information sign.
QPixmap MsgBoxIcon(int icon)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (icon == 2) {
        // A black exclamation mark on a yellow triangle.
        QPainterPath triangle;
        triangle.moveTo(16, 2);
        triangle.lineTo(30.5, 29);
        triangle.lineTo(1.5, 29);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(120, 90, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 214, 0));
        p.drawPath(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPainterPath bar;
        bar.moveTo(14, 10);
        bar.lineTo(18, 10);
        bar.lineTo(17, 21);
        bar.lineTo(15, 21);
        bar.closeSubpath();
        p.drawPath(bar);
        p.drawEllipse(QRectF(14.2, 22.5, 3.6, 3.6));
        return picture;
    }
    // A white sign on a disc: blue for information, green for a question.
    QRadialGradient disc(QPointF(12, 10), 20);
    const QColor colour = icon == 1 ? QColor(30, 150, 60) : QColor(30, 90, 200);
    disc.setColorAt(0, colour.lighter(150));
    disc.setColorAt(1, colour);
    p.setBrush(disc);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(Qt::white);
    if (icon == 1) {
        QPainterPath mark;
        mark.moveTo(11, 12.5);
        mark.cubicTo(11, 6.5, 21, 6, 21, 12);
        mark.cubicTo(21, 15.5, 16, 16, 16, 20);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(mark);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 22.2, 4, 4));
    } else {
        p.drawEllipse(QRectF(14, 6.5, 4, 4));
        p.drawRoundedRect(QRectF(14.3, 12.5, 3.4, 13), 1, 1);
    }
    return picture;
}

MessageWindow::MessageWindow(const QString& yesCaption, const QString& noCaption, QWidget* parent) : QDialog(parent)
{
    // The program's type, in which the box measures its text.
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    scrKomunikat = new QScrollArea(this);
    scrKomunikat->setObjectName(QStringLiteral("scrKomunikat"));
    scrKomunikat->setFrameShape(QFrame::NoFrame);
    scrKomunikat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrKomunikat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrKomunikat->hide();
    lblKomunikat = new QLabel(this);
    lblKomunikat->setObjectName(QStringLiteral("lblKomunikat"));
    lblKomunikat->setTextFormat(Qt::PlainText);
    lblKomunikat->setWordWrap(true);
    lblKomunikat->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < 3; ++i) {
        imgObrazek[i] = new QLabel(this);
        imgObrazek[i]->setObjectName(QStringLiteral("imgObrazek_%1").arg(i));
        imgObrazek[i]->setPixmap(MsgBoxIcon(i));
        imgObrazek[i]->setGeometry(pixels(IconLeft), pixels(IconTop), 32, 32);
    }
    auto makeButton = [this](const char* name, const QString& caption, int left, int answer) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // A provisional place; PrepareBox moves the buttons once the text's size is known.
        button->setGeometry(twipsRect(left, 2400, ButtonWidth, ButtonHeight));
        // A focused button gets the key presses before the window does, so the filter sits on the
        // buttons as well as on the window.
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, answer] { answerWith(answer); });
        return button;
    };
    cmdTak = makeButton("cmdTak", yesCaption, 700, 2);
    cmdNie = makeButton("cmdNie", noCaption, 3100, 3);
    cmdOk = makeButton("cmdOk", QStringLiteral("&OK"), 1800, 1);
    installEventFilter(this);
}

// Expects the text's label to carry the box's final font, since the layout measures it. An icon
// index outside 0 to 2 shows no icon.
void MessageWindow::PrepareBox(const QString& text, int buttons, const QString& title, int icon)
{
    for (int i = 0; i < 3; ++i)
        imgObrazek[i]->setVisible(i == icon);
    lblKomunikat->setText(WithPlainLineBreaks(text));
    setWindowTitle(QLatin1Char(' ') + title);
    if (buttons == 1 || buttons == 2) {
        cmdTak->setVisible(buttons == 2);
        cmdNie->setVisible(buttons == 2);
        cmdOk->setVisible(buttons == 1);
        (buttons == 2 ? cmdTak : cmdOk)->setDefault(true);
    }
    // The label must hold the new text by now: the callback asks it for its wrapped height.
    const MsgBoxLayout l = ComputeMsgBoxLayout(
        text, [this](int width) { return wrappedTextHeight(width); }, mostHeight());
    const QRect place = twipsRect(LabelLeft, LabelTop, l.labelWidth, l.labelHeight);
    if (l.scrolls) {
        // The whole text, wrapped beside the scroll bar, scrolls in the label's place.
        scrKomunikat->setGeometry(place);
        // The scroll bar narrows the text, which may then wrap into more lines, so the height is
        // asked for again at this width.
        const int width = place.width() - scrKomunikat->verticalScrollBar()->sizeHint().width();
        lblKomunikat->resize(width, lblKomunikat->heightForWidth(width));
        if (scrKomunikat->widget() != lblKomunikat) {
            scrKomunikat->setWidget(lblKomunikat);
            lblKomunikat->setAutoFillBackground(false);  // on the window's background, as outside
        }
        // A box used before may have been left scrolled down.
        scrKomunikat->verticalScrollBar()->setValue(0);
        scrKomunikat->show();
    } else {
        // An earlier, taller text left the label inside the scroll area. takeWidget hands it back
        // without a parent, and setParent hides it, so it must be shown again.
        if (scrKomunikat->widget() == lblKomunikat) {
            scrKomunikat->takeWidget();
            lblKomunikat->setParent(this);
            lblKomunikat->show();
        }
        scrKomunikat->hide();
        lblKomunikat->setGeometry(place);
    }
    setFixedSize(pixels(l.formWidth), pixels(l.formHeight));
    cmdTak->move(pixels(l.yesLeft), pixels(l.buttonTop));
    cmdNie->move(pixels(l.noLeft), pixels(l.buttonTop));
    cmdOk->move(pixels(l.okLeft), pixels(l.buttonTop));
    // Closing the box without a button: OK for the OK box, No for a question,
    // never the answer of an earlier box.
    answer_ = buttons == 2 ? 3 : 1;
}

int MessageWindow::wrappedTextHeight(int width) const { return twips(lblKomunikat->heightForWidth(pixels(width))); }

int MessageWindow::mostHeight() const
{
    const QScreen* shownOn = screen();
    // With no screen known, the height has no limit.
    if (!shownOn)
        return std::numeric_limits<int>::max();
    return twips(shownOn->availableGeometry().height() - style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// The result of exec is not used: Escape would make it 0, while answer_ then still holds what
// closing means, 3 for a question and 1 for OK.
int MessageWindow::ShowBox(const QString& text, int buttons, const QString& title, int icon)
{
    PrepareBox(text, buttons, title, icon);
    exec();
    return answer_;
}

void MessageWindow::answerWith(int answer)
{
    answer_ = answer;
    done(answer);
}

// Takes T, N and Y alone; other keys go on to Qt's usual handling.
bool MessageWindow::PressMarkedButton(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_T && key != Qt::Key_N && key != Qt::Key_Y)
        return false;
    // Alt with a letter is left to Qt's own shortcuts. Shift is let through, so a capital letter
    // works too.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Qt reads "&Tak" as the shortcut Alt+T, so the bare letter is given Alt for the comparison.
    const QKeySequence shortcut(Qt::ALT | Qt::Key(key));
    for (QPushButton* button : {cmdTak, cmdNie, cmdOk}) {
        // isHidden tells what PrepareBox chose even before the window is on the screen, where
        // isVisible would be false. A hidden Yes or No is passed over in an OK box.
        if (!button->isHidden() && QKeySequence::mnemonic(button->text()) == shortcut) {
            button->click();
            return true;
        }
    }
    return false;
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here, so the widget does not handle it a second time.
        if (PressMarkedButton(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brivna
