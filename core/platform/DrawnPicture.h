#pragma once
// Pictures drawn in code on a 32 × 32 grid, with antialiasing on a
// transparent ground: one square picture of a pixel size, or an icon
// rendered at each of several sizes.

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <initializer_list>

namespace brivna {

QPixmap DrawnPixmap(int size, const std::function<void(QPainter&)>& draw);
QIcon DrawnIcon(std::initializer_list<int> sizes, const std::function<void(QPainter&)>& draw);

}  // namespace brivna
