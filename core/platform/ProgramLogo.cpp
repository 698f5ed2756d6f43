/*
 * Paints a coin with a letter at fixed coordinates on a 32 x 32 canvas; ProgramLogo passes that
 * painting function to DrawnPixmap together with the wanted size.
 */
#include "core/platform/ProgramLogo.h"

#include "core/platform/DrawnPicture.h"
#include "core/platform/Edition.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace brivna {

void DrawProgramLogo(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 10), 1.5));
    p.setBrush(QColor(245, 195, 50));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(QColor(150, 110, 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 22, 22));
    p.setPen(QColor(120, 85, 0));
    QFont font(QStringLiteral("DejaVu Serif"));
    // Sized in pixels, not points, so the letter keeps its proportion to the coin at any screen
    // resolution.
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    // The coin bears the initial of the edition's name.
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, EditionTitle().left(1));
}

QPixmap ProgramLogo(int size) { return DrawnPixmap(size, DrawProgramLogo); }

}  // namespace brivna
