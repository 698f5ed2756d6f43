#pragma once
// Window geometry is given in twips: 15 twips to a pixel at 96 dots per inch.

#include <QRect>

#include <cmath>

namespace brivna {

inline int Pixels(int twips) { return int(std::lround(twips / 15.0)); }
inline int Twips(int pixels) { return pixels * 15; }

// A control's place from its Left, Top, Width and Height in twips.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

}  // namespace brivna
