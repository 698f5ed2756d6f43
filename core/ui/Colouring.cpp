#include "core/ui/Colouring.h"

#include "core/data/Formats.h"
#include "core/state/SharedState.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <cctype>
#include <cmath>
#include <functional>

namespace brivna {

namespace {

const char* const TagProperty = "Tag";
const char* const KindProperty = "brivnaControlKind";

// Qt palette roles standing for the Windows system colours, by index.
std::optional<QPalette::ColorRole> SystemColourRole(int index)
{
    switch (index) {
    case 0:
        return QPalette::Button;  // scroll bar
    case 1:
        return QPalette::Dark;  // desktop
    case 2:
        return QPalette::Highlight;  // active caption
    case 3:
        return QPalette::Mid;  // inactive caption
    case 4:
        return QPalette::Window;  // menu
    case 5:
        return QPalette::Base;  // window
    case 6:
        return QPalette::Shadow;  // window frame
    case 7:
        return QPalette::WindowText;  // menu text
    case 8:
        return QPalette::Text;  // window text
    case 9:
        return QPalette::HighlightedText;  // caption text
    case 10:
        return QPalette::Window;  // active border
    case 11:
        return QPalette::Window;  // inactive border
    case 12:
        return QPalette::Mid;  // application workspace
    case 13:
        return QPalette::Highlight;  // highlight
    case 14:
        return QPalette::HighlightedText;  // highlight text
    case 15:
        return QPalette::Button;  // button face
    case 16:
        return QPalette::Dark;  // button shadow
    case 17:
        return QPalette::PlaceholderText;  // grey text
    case 18:
        return QPalette::ButtonText;  // button text
    case 19:
        return QPalette::WindowText;  // inactive caption text
    case 20:
        return QPalette::Light;  // button highlight
    case 21:
        return QPalette::Shadow;  // 3-D dark shadow
    case 22:
        return QPalette::Midlight;  // 3-D light
    case 23:
        return QPalette::ToolTipText;  // tool tip text
    case 24:
        return QPalette::ToolTipBase;  // tool tip background
    case 26:
        return QPalette::Link;  // hot-tracked item
    case 27:
        return QPalette::Highlight;  // active caption gradient
    case 28:
        return QPalette::Mid;  // inactive caption gradient
    case 29:
        return QPalette::Highlight;  // menu highlight
    case 30:
        return QPalette::Window;  // menu bar
    default:
        return std::nullopt;
    }
}

// Widgets whose children are parts of the widget itself, not controls of the window.
bool HoldsControls(const QWidget* w)
{
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return qobject_cast<const QScrollArea*>(w) != nullptr;
    return !qobject_cast<const QAbstractSpinBox*>(w) && !qobject_cast<const QComboBox*>(w)
           && !qobject_cast<const QCalendarWidget*>(w) && !qobject_cast<const QStatusBar*>(w)
           && !qobject_cast<const QMenuBar*>(w) && !qobject_cast<const QLineEdit*>(w)
           && !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLabel*>(w);
}

// Every control of the window, in creation order, nested ones included;
// windows of their own (dialogs parented to this one) are not part of it.
void ForEachControl(QWidget* parent, const std::function<void(QWidget*)>& visit)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (!w->objectName().startsWith(QLatin1String("qt_")))
            visit(w);
        if (HoldsControls(w))
            ForEachControl(w, visit);
    }
}

void SetBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(w->backgroundRole(), colour);  // an option button fills its background with its button colour
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A window's menu bar and status bar are drawn in the system's colours, as in
// every program, whatever colour the window's background takes: they would
// otherwise inherit that background and show the system's text colour on it,
// black on black in a dark profile.
void KeepSystemColours(QWidget* window)
{
    for (QObject* child : window->children()) {
        auto* bar = qobject_cast<QWidget*>(child);
        if (!bar || (!qobject_cast<QMenuBar*>(bar) && !qobject_cast<QStatusBar*>(bar)))
            continue;
        QPalette system = QApplication::palette(bar);
        system.setResolveMask(~QPalette::ResolveMask(0));  // every role its own, none inherited
        bar->setPalette(system);
        bar->setAutoFillBackground(true);  // a status bar paints no background of its own
    }
}

// Text colours keep the disabled look of a disabled control.
void SetTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    w->setPalette(p);
}

void SetButtonFace(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

// A list view's text is its items' text; every other control's is its caption.
void SetForeground(QWidget* w, const QColor& colour)
{
    SetTextColour(w, KindOfControl(w) == ControlKind::ListView ? QPalette::Text : QPalette::WindowText, colour);
}

// The state a window was last painted in, for RepaintOpenWindows.
const char* const PaintedProperty = "brivnaPainted";
enum class Painted { Active = 1, Inactive = 2 };

}  // namespace

void SetTag(QWidget* control, const QString& tag) { control->setProperty(TagProperty, tag); }

QString Tag(const QWidget* control) { return control->property(TagProperty).toString(); }

void SetControlKind(QWidget* control, ControlKind kind) { control->setProperty(KindProperty, static_cast<int>(kind)); }

ControlKind KindOfControl(const QWidget* control)
{
    const QVariant set = control->property(KindProperty);
    if (set.isValid())
        return static_cast<ControlKind>(set.toInt());
    if (qobject_cast<const QLabel*>(control))
        return ControlKind::Label;
    if (qobject_cast<const QGroupBox*>(control) || control->metaObject() == &QFrame::staticMetaObject)
        return ControlKind::Frame;
    if (qobject_cast<const QRadioButton*>(control))
        return ControlKind::OptionButton;
    if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control))
        return ControlKind::CommandButton;
    return ControlKind::Unpainted;
}

std::optional<QColor> ColourFromValue(quint32 value)
{
    if (value & 0x80000000u) {
        const auto role = SystemColourRole(int(value & 0xFF));
        if (!role || (value & 0x7FFFFF00u))
            return std::nullopt;
        return QApplication::palette().color(QPalette::Active, *role);
    }
    if (value > 0xFFFFFFu)
        return std::nullopt;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::optional<QColor> ColourFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    quint32 value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        value = t.mid(2).toUInt(&ok, 16);
        ok = ok && t.size() <= 10;
    } else {
        const qint64 decimal = t.toLongLong(&ok);
        ok = ok && decimal >= INT32_MIN && decimal <= UINT32_MAX;
        value = quint32(decimal);
    }
    if (!ok)
        return std::nullopt;
    return ColourFromValue(value);
}

void SetFormBackColour(QWidget* window, const QString& colour)
{
    const auto c = ColourFromText(colour);
    if (!window || !c)
        return;
    SetBackground(window, *c);
    KeepSystemColours(window);
    ForEachControl(window, [&](QWidget* w) {
        const ControlKind kind = KindOfControl(w);
        if (Tag(w) != QLatin1String("e")
            && (kind == ControlKind::Label || kind == ControlKind::Frame || kind == ControlKind::OptionButton))
            SetBackground(w, *c);
    });
}

void SetPictureBoxesBackColour(QWidget* window, const QString& colour, const QString& taggedColour)
{
    if (!window)
        return;
    const auto plain = ColourFromText(colour);
    const auto tagged = ColourFromText(taggedColour);
    ForEachControl(window, [&](QWidget* w) {
        if (KindOfControl(w) != ControlKind::PictureBox)
            return;
        const QString tag = Tag(w);
        const auto& c = tag == QLatin1String("t") ? tagged : plain;
        if (tag != QLatin1String("e") && c)
            SetBackground(w, *c);
    });
}

void SetControlsForeColour(QWidget* window, const QString& colour)
{
    const auto c = ColourFromText(colour);
    if (!window || !c)
        return;
    ForEachControl(window, [&](QWidget* w) {
        const ControlKind kind = KindOfControl(w);
        if (kind == ControlKind::Label || kind == ControlKind::Frame || kind == ControlKind::OptionButton
            || kind == ControlKind::ListView)
            SetForeground(w, *c);
    });
}

void SetButtonsBackColour(QWidget* window, const QString& colour)
{
    const auto c = ColourFromText(colour);
    if (!window || !c)
        return;
    ForEachControl(window, [&](QWidget* w) {
        if (KindOfControl(w) == ControlKind::CommandButton && Tag(w) != QLatin1String("e"))
            SetButtonFace(w, *c);
    });
}

void SetMarkedLabelsColours(QWidget* window, const QString& backColour, const QString& textColour)
{
    if (!window)
        return;
    const auto back = ColourFromText(backColour);
    const auto text = ColourFromText(textColour);
    ForEachControl(window, [&](QWidget* w) {
        if (KindOfControl(w) != ControlKind::Label || Tag(w) != QLatin1String("e"))
            return;
        if (back)
            SetBackground(w, *back);
        if (text)
            SetTextColour(w, QPalette::WindowText, *text);
    });
}

void SetControlBackColour(QWidget* control, const QString& colour)
{
    const auto c = ColourFromText(colour);
    if (!control || !c)
        return;
    if (KindOfControl(control) == ControlKind::CommandButton)
        SetButtonFace(control, *c);
    else
        SetBackground(control, *c);
}

void SetControlForeColour(QWidget* control, const QString& colour)
{
    if (const auto c = ColourFromText(colour); control && c)
        SetForeground(control, *c);
}

namespace {

void PaintActive(QWidget* window)
{
    if (!window)
        return;
    const SetupRecord& s = SetupCopy;
    SetFormBackColour(window, s.tloaktywne);
    SetPictureBoxesBackColour(window, s.tloaktywne, s.etykietyaktywne);
    SetControlsForeColour(window, s.napisyaktywne);
    SetButtonsBackColour(window, s.przyciskiaktywne);
    SetMarkedLabelsColours(window, s.etykietyaktywne, s.napisyetykietaktywne);
    window->setProperty(PaintedProperty, int(Painted::Active));
}

void PaintInactive(QWidget* window)
{
    if (!window)
        return;
    const SetupRecord& s = SetupCopy;
    SetFormBackColour(window, s.tlonieaktywne);
    SetPictureBoxesBackColour(window, s.tlonieaktywne, s.tlonieaktywne);
    SetControlsForeColour(window, s.napisynieaktywne);
    SetButtonsBackColour(window, s.tlonieaktywne);
    window->setProperty(PaintedProperty, int(Painted::Inactive));
}

}  // namespace

void ColourActiveForm() { PaintActive(ColourTargetForm); }

void ColourInactiveForm() { PaintInactive(ColourTargetForm); }

void RepaintOpenWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        switch (Painted(window->property(PaintedProperty).toInt())) {
        case Painted::Active:
            PaintActive(window);
            break;
        case Painted::Inactive:
            PaintInactive(window);
            break;
        }
    }
}

// ---- List row stripes ----------------------------------------------------------

namespace {

// The height of one row of the list: that of its first row, or for an empty
// list the height its style gives a row of text in its font.
int ListRowHeight(QAbstractItemView* list)
{
    if (auto* table = qobject_cast<QTableView*>(list))
        return table->verticalHeader()->defaultSectionSize();
    if (QAbstractItemModel* model = list->model(); model && model->rowCount() > 0) {
        const int height = list->visualRect(model->index(0, 0)).height();
        if (height > 0)
            return height;
    }
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("W");
    option.widget = list;
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).height();
}

void RemoveStripes(QAbstractItemView* list)
{
    QPalette p = list->palette();
    p.setBrush(QPalette::Base, QApplication::palette(list).base());
    list->setPalette(p);
    list->viewport()->update();
}

}  // namespace

std::optional<QColor> StripeColourFromText(const QString& text)
{
    const QString t = text.trimmed();
    qint64 value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        int digits = 2;
        while (digits < t.size() && digits < 10 && std::isxdigit(static_cast<unsigned char>(t.at(digits).toLatin1())))
            ++digits;
        value = t.mid(2, digits - 2).toLongLong(nullptr, 16);
    } else {
        const double number = std::nearbyint(ReadLeadingNumber(t));  // ties to even
        if (number < INT32_MIN || number > UINT32_MAX)
            return std::nullopt;
        value = qint64(number);
    }
    return ColourFromValue(quint32(value));
}

void ColourListViewRows(QAbstractItemView* list, const QString& upperColour, const QString& lowerColour)
{
    if (!list)
        return;
    SetControlKind(list, ControlKind::ListView);
    const auto upper = StripeColourFromText(upperColour);
    const auto lower = StripeColourFromText(lowerColour);
    const bool reportForm = qobject_cast<QTreeView*>(list) || qobject_cast<QTableView*>(list);
    const int band = ListRowHeight(list);
    if (!reportForm || !upper || !lower || band <= 0) {
        RemoveStripes(list);
        return;
    }
    QPixmap picture(qMax(1, list->viewport()->width()), 2 * band);
    QPainter painter(&picture);
    painter.fillRect(0, 0, picture.width(), band, *upper);
    painter.fillRect(0, band, picture.width(), band, *lower);
    painter.end();
    // The viewport's background is drawn with the Base brush from its own
    // origin, where the first row starts, so the bands line up with the rows.
    QPalette p = list->palette();
    p.setBrush(QPalette::Base, QBrush(picture));
    list->setPalette(p);
    list->viewport()->update();
}

}  // namespace brivna
