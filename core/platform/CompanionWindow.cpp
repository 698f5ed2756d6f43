/*
 * Builds the controls and common settings of the companion programs' windows. The Placed functions
 * return controls owned by their parent widget, already named and positioned, for the caller to
 * fill in. SettleCompanionWindow gives the window its name, font, size, icon and F1 key. It
 * belongs before SetButtonCaption, which measures with the font the button has at that moment.
 */
#include "core/platform/CompanionWindow.h"

#include "core/platform/HelpFile.h"
#include "core/platform/HelpWindow.h"
#include "core/platform/ProgramLogo.h"

#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

namespace brivna {

QLabel* PlacedLabel(QWidget* parent, const QString& name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void PaintAsSideBand(QLabel* label, bool bold)
{
    // A label does not fill its own background by default, so the Window colour set below would
    // not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    // The active group's colours are set for all groups, so the band looks the same when the
    // window loses the focus.
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::HighlightedText));
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setPointSizeF(8.25);
        font.setBold(true);
        label->setFont(font);
    }
}

QFrame* PlacedLine(QWidget* parent, const QString& name, int left, int right, int top, int width)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(width);
    // Half the thickness is taken off to centre the line on its height: 2 pixels thick at 150
    // twips, it starts at pixel 9 and covers 9 and 10.
    line->setGeometry(TwipsToPixels(left), TwipsToPixels(top) - width / 2, TwipsToPixels(right - left), width);
    return line;
}

QPushButton* PlacedButton(QWidget* parent, const QString& name, const QRect& place)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one.
    button->setAutoDefault(false);
    return button;
}

void SetButtonCaption(QPushButton* button, const QString& caption)
{
    // The button needs its final font and width before this call; a later change does not break
    // the caption anew.
    const QFontMetrics metrics(button->font());
    // Room left inside the button's frame and margins.
    const int room = button->width() - 12;
    // The "&" marks the shortcut letter and is not drawn, so it is left out of the width.
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(QString(text).remove(u'&')); };
    if (width(caption) <= room) {
        button->setText(caption);
        return;
    }
    // The break that leaves the longer line shortest.
    qsizetype best = -1;
    int bestWidth = 0;
    // Every blank is tried. If the parts measure 30 and 70 at the first and 60 and 40 at the
    // second, the longer lines are 70 and 60, and the second blank wins; on a tie the earlier one
    // stays.
    for (qsizetype at = caption.indexOf(u' '); at >= 0; at = caption.indexOf(u' ', at + 1)) {
        const int longer = std::max(width(caption.left(at)), width(caption.mid(at + 1)));
        if (best < 0 || longer < bestWidth) {
            best = at;
            bestWidth = longer;
        }
    }
    // The line break replaces the blank. A caption without a blank stays on one line, even if too
    // wide.
    button->setText(best < 0 ? caption : caption.left(best) + u'\n' + caption.mid(best + 1));
}

QLabel* PlacedLogo(QWidget* parent, const QString& name, const QRect& place)
{
    QLabel* logo = PlacedLabel(parent, name, place);
    // The shorter side decides the size: a box of 120 by 90 pixels asks for a logo of 90.
    logo->setPixmap(ProgramLogo(std::min(place.width(), place.height())));
    return logo;
}

void SettleCompanionWindow(QDialog* window, const QString& name, int widthTwips, int heightTwips)
{
    window->setObjectName(name);
    // Liberation Sans has the widths of the sans-serif face the layout was made for.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    window->setFont(font);
    window->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    window->setWindowIcon(QIcon(ProgramLogo(64)));
    // The shortcut is the window's child and goes with it. The topic is looked up by the object
    // name at each press, and nothing opens when no help file is found.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, window), &QShortcut::activated, window, [window] {
        const QString file = HelpFile(window->objectName());
        if (!file.isEmpty())
            ShowHelpWindow(file);
    });
}

}  // namespace brivna
