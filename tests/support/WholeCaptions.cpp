#include "tests/support/WholeCaptions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

// A text elided on purpose (a figure fitted to its label, a path shortened
// in its middle) is set already shortened to the room it has, so it fits
// and needs no exception here.
//
// Out of sight, as a hidden control is: a control that lies wholly beyond
// the window's edges. The browsers close their details panel by narrowing
// the window over it, and the main window keeps a button that takes the focus
// away from the lists beyond its top left corner.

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

// A fault when `text` drawn with `flags` in `font` needs more room than `room`.
void CheckRoom(const QWidget* widget, const QString& text, const QRect& room, int flags, QStringList* faults)
{
    const QSize needed = QFontMetrics(widget->font()).boundingRect(room, flags, text).size();
    if (needed.width() > room.width() || needed.height() > room.height())
        faults->append(Described(widget, text, QStringLiteral("cut: ") + SizeWords(needed, room.size())));
}

// A label paints plain text inside its frame and margins, less the indent on
// its aligned side; rich text is laid out by its document.
void CheckLabel(const QLabel* label, QStringList* faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        const QSize needed(label->wordWrap() ? label->width() : label->sizeHint().width(),
                           label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height());
        if (needed.width() > label->width() || needed.height() > label->height())
            faults->append(Described(label, text, QStringLiteral("cut: ") + SizeWords(needed, label->size())));
        return;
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
    CheckRoom(label, text, room, flags, faults);
}

// Buttons, check boxes and options draw their caption inside the room their
// style leaves beside the frame, the check mark or the icon.
void CheckButton(const QAbstractButton* button, QStringList* faults)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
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
            return;
        if (tool->sizeHint().width() > tool->width() || tool->sizeHint().height() > tool->height())
            faults->append(Described(tool, text, QStringLiteral("cut: ") + SizeWords(tool->sizeHint(), tool->size())));
        return;
    } else {
        return;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull() && contents == QStyle::SE_PushButtonContents)
        room.setWidth(room.width() - option.iconSize.width() - 4);
    CheckRoom(button, text, room, flags, faults);
}

// A frame's title sits in its top edge, as wide as its style draws it.
void CheckGroupBox(const QGroupBox* box, QStringList* faults)
{
    if (box->title().isEmpty())
        return;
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
    if (!box->rect().contains(title))
        faults->append(
            Described(box, box->title(),
                      QStringLiteral("title cut: needs %1, has %2").arg(RectWords(title), RectWords(box->rect()))));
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
        if (!window->rect().intersects(inWindow))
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
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(label, &faults);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            CheckButton(button, &faults);
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            CheckGroupBox(box, &faults);
    }
    return faults;
}

}  // namespace brivna::test
