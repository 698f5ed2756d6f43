/*
 * Runs a caller's drawing code once per requested pixel size, so each picture of an icon is drawn
 * afresh, not resampled.
 */
#include "core/platform/DrawnPicture.h"

namespace brivna {

QPixmap DrawnPixmap(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 48 the factor is 1.5, so grid point 16 lands on pixel 24.
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    painter.end();
    return pixmap;
}

QIcon DrawnIcon(std::initializer_list<int> sizes, const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(DrawnPixmap(size, draw));
    return icon;
}

}  // namespace brivna
