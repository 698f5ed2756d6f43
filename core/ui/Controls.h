#pragma once
// Controls of the windows that are laid out in code: each named (tests and
// the help key find it by name) and placed by its Left, Top, Width and
// Height in twips.

#include "core/ui/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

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

}  // namespace brivna
