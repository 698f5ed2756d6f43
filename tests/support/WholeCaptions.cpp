#include "tests/support/WholeCaptions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <optional>

// A text elided on purpose (a figure fitted to its label, a path shortened
// in its middle) is set already shortened to the room it has, so it fits
// and needs no exception here.
//
// Out of sight, as a hidden control is: a control that lies wholly beyond
// the window's edges, or wholly under a control stacked above it that fills
// its place. The browsers close their details panel by narrowing the window
// over it, the main window keeps a button that takes the focus away from the
// lists beyond its top left corner, and a report lays its progress panel over
// its buttons while it builds.

namespace brivna::test {
namespace {

// Controls that Qt builds from parts of its own and lays out itself: their
// parts are not looked at.
bool IsComposite(const QWidget* widget)
{
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QCalendarWidget*>(widget)
           || qobject_cast<const QTabBar*>(widget) || qobject_cast<const QScrollBar*>(widget);
}

bool InsideComposite(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (IsComposite(up))
            return true;
    return false;
}

QString Described(const QWidget* widget, const QString& text, const QString& what)
{
    return QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, what);
}

QString RectWords(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString SizeWords(const QSize& needed, const QSize& has)
{
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(has.width())
        .arg(has.height());
}

// A caption as its control draws it: the text, where it is painted (in the
// control's own coordinates) and, when the control cuts it, how.
struct Caption {
    QString text;
    QRect painted;
    QString cut;  // empty for a whole caption
};

// What cuts a caption that needs `needed` where it has `room`; empty when it fits.
QString CutWords(const QSize& needed, const QSize& room)
{
    if (needed.width() > room.width() || needed.height() > room.height())
        return QStringLiteral("cut: ") + SizeWords(needed, room);
    return {};
}

// A caption of plain text drawn with `flags` inside `room`, in the control's font.
Caption PlainCaption(const QWidget* widget, const QString& text, const QRect& room, int flags)
{
    const QRect drawn = QFontMetrics(widget->font()).boundingRect(room, flags, text);
    return {text, drawn & widget->rect(), CutWords(drawn.size(), room.size())};
}

// A label paints plain text inside its frame and margins, less the indent on
// its aligned side; rich text is laid out by its document.
std::optional<Caption> LabelCaption(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return std::nullopt;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        const QSize needed(label->wordWrap() ? label->width() : label->sizeHint().width(),
                           label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height());
        return Caption{text, label->contentsRect(), CutWords(needed, label->size())};
    }
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(u'x') / 2;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    int flags = int(align);
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    if (label->buddy() && text.contains(u'&'))
        flags |= Qt::TextShowMnemonic;
    return PlainCaption(label, text, room, flags);
}

// Buttons, check boxes and options draw their caption inside the room their
// style leaves beside the frame, the check mark or the icon.
std::optional<Caption> ButtonCaption(const QAbstractButton* button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int flags = Qt::TextShowMnemonic;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->menu())
            option.features |= QStyleOptionButton::HasMenu;
        flags |= Qt::AlignCenter;
    } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        // A tool button shows its caption only without a picture or beside one.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
        return Caption{text, tool->rect(), CutWords(tool->sizeHint(), tool->size())};
    } else {
        return std::nullopt;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull() && contents == QStyle::SE_PushButtonContents)
        room.setWidth(room.width() - option.iconSize.width() - 4);
    return PlainCaption(button, text, room, flags);
}

// A frame's title sits in its top edge, as wide as its style draws it.
std::optional<Caption> GroupBoxCaption(const QGroupBox* box)
{
    if (box->title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return Caption{box->title(), title & box->rect(),
                   box->rect().contains(title)
                       ? QString()
                       : QStringLiteral("title cut: needs %1, has %2").arg(RectWords(title), RectWords(box->rect()))};
}

std::optional<Caption> CaptionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return LabelCaption(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return ButtonCaption(button);
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return GroupBoxCaption(box);
    return std::nullopt;
}

// Controls that paint the whole of their place: a filled background, a
// base to type on or a list's, a button's face.
bool FillsItsPlace(const QWidget* widget)
{
    if (widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    if (const auto* push = qobject_cast<const QPushButton*>(widget))
        return !push->isFlat();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QProgressBar*>(widget);
}

// Whether `widget`, or a control inside it, fills a place that meets `area`
// (in the coordinates of the widget's parent); with `whole`, a place that
// holds all of it.
bool FillsOver(const QWidget* widget, const QRect& area, bool whole, const QWidget* window)
{
    if (widget->isWindow() || !widget->isVisibleTo(window) || !widget->geometry().intersects(area))
        return false;
    if (FillsItsPlace(widget) && (!whole || widget->geometry().contains(area)))
        return true;
    const QRect inside = area.translated(-widget->pos());
    for (const QObject* child : widget->children())
        if (const auto* inner = qobject_cast<const QWidget*>(child); inner && FillsOver(inner, inside, whole, window))
            return true;
    return false;
}

// The first control stacked above `widget`, or above one of the controls
// that hold it, that fills a place over `area` (in the widget's coordinates):
// over any of it, or with `whole` over all of it.
const QWidget* FilledOver(const QWidget* widget, QRect area, bool whole, const QWidget* window)
{
    for (const QWidget* held = widget; held != window && !area.isEmpty(); held = held->parentWidget()) {
        area.translate(held->pos());  // into the coordinates of the control that holds it
        const QWidget* parent = held->parentWidget();
        const QObjectList& stack = parent->children();  // in stacking order, the topmost last
        for (qsizetype i = stack.indexOf(const_cast<QWidget*>(held)) + 1; i < stack.size(); ++i)
            if (const auto* above = qobject_cast<const QWidget*>(stack[i]);
                above && FillsOver(above, area, whole, window))
                return above;
        area &= parent->rect();
    }
    return nullptr;
}

// The tip of the day scrolls up through its frame on a timer: it lies partly
// outside the frame on purpose.
bool Scrolls(const QWidget* widget) { return widget->objectName() == QLatin1String("lblPoradaDnia"); }

}  // namespace

QStringList CaptionFaults(const QWidget* window)
{
    QStringList faults;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || InsideComposite(widget, window))
            continue;
        const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!window->rect().intersects(inWindow) || FilledOver(widget, widget->rect(), true, window))
            continue;
        const QString name = widget->objectName();
        const QWidget* parent = widget->parentWidget();
        if (!window->rect().contains(inWindow))
            faults.append(QStringLiteral("%1: lies outside the window (%2 in %3)")
                              .arg(name, RectWords(inWindow), RectWords(window->rect())));
        else if (parent != window && !parent->rect().contains(widget->geometry()) && !Scrolls(widget))
            faults.append(
                QStringLiteral("%1: lies outside %2 (%3 in %4)")
                    .arg(name, parent->objectName(), RectWords(widget->geometry()), RectWords(parent->rect())));
        const std::optional<Caption> caption = CaptionOf(widget);
        if (!caption)
            continue;
        if (!caption->cut.isEmpty())
            faults.append(Described(widget, caption->text, caption->cut));
        if (Scrolls(widget))
            continue;
        if (const QWidget* above = FilledOver(widget, caption->painted, false, window))
            faults.append(
                Described(widget, caption->text,
                          QStringLiteral("covered by %1 (text at %2, %1 at %3)")
                              .arg(above->objectName(), RectWords(caption->painted.translated(inWindow.topLeft())),
                                   RectWords(QRect(above->mapTo(window, QPoint(0, 0)), above->size())))));
    }
    return faults;
}

}  // namespace brivna::test
