/*
 * Helpers that create and dress the Qt widgets of the main window. Each maker allocates one object
 * under the given parent, which then owns and deletes it, and sets its object name before
 * returning it. The widgets come back without a position, which the caller gives separately
 * through PlaceTwips, while Mark leaves the tag that the window colouring reads.
 */
#include "mainwindow/MainControls.h"

#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"
#include "mainwindow/frmMain.h"

#include <QFrame>
#include <QTimer>
#include <QToolButton>

namespace brivna {

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

void Mark(QWidget* widget, const char* tag) { SetTag(widget, QString::fromLatin1(tag)); }

void MarkHeading(QWidget* widget)
{
    SetBold(widget);
    Mark(widget, "e");
}

void ShowAsLink(QWidget* widget)
{
    SetUnderlined(widget);
    widget->setCursor(Qt::PointingHandCursor);
}

QTimer* NewTimer(QObject* parent, const QString& name, int interval, bool enabled)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    // A timer left disabled still holds its interval, so a later start() without an argument uses
    // it.
    if (enabled)
        timer->start();
    return timer;
}

void SetCaption(QLabel* label, const char* key, const char* design) { label->setText(TextOf(key, design)); }

void SetTip(QWidget* widget, const char* key, const char* design) { widget->setToolTip(TextOf(key, design)); }

QLabel* NewMainLabel(QWidget* parent, const QString& name, const char* text)
{
    // Captions are decoded as UTF-8 and may hold accented letters, unlike the tags in Mark, which
    // are read as Latin-1.
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

ClickLabel* NewClickLabel(QWidget* parent, const QString& name, const char* text)
{
    auto* l = new ClickLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

QFrame* NewMainFrame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

QLabel* NewAmountLabel(QWidget* parent, const QString& name)
{
    QLabel* l = NewMainLabel(parent, name, "");
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

ClickLabel* NewPicture(QWidget* parent, const QString& name, MainIconKind icon)
{
    auto* l = new ClickLabel(parent);
    l->setObjectName(name);
    l->setPixmap(MainIcon(icon).pixmap(16, 16));
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    SetControlKind(l, ControlKind::PictureBox);
    return l;
}

QToolButton* NewToolButton(QWidget* parent, const QString& name, MainIconKind icon, int iconSize)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(MainIcon(icon));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoRaise(true);
    // Tab reaches the button but a click does not, so clicking it leaves the keyboard focus where
    // it was.
    b->setFocusPolicy(Qt::TabFocus);
    Mark(b, "e");
    return b;
}

}  // namespace brivna
