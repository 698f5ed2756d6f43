#pragma once
// The program's logo, a gold coin bearing the initial of the edition's name:
// Brivna's window icon, and the picture and icon of its companion programs.

class QPainter;
class QPixmap;

namespace brivna {

// Paints the logo on a 32 x 32 canvas (scale the painter for other sizes).
void DrawProgramLogo(QPainter& painter);
// The logo as a square picture of the given side.
QPixmap ProgramLogo(int size);

}  // namespace brivna
