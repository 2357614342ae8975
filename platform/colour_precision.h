#pragma once

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// How many high bits of each 8-bit channel a screen keeps (5, 6, 5 on a 16-bit display; 8 on
/// 24- and 30-bit ones as they are read). Captures widen the kept bits back to 8 by repeating
/// them, so a colour shown on such a screen reads as ReduceColour gives it.
struct ColourPrecision {
    int red = 8;
    int green = 8;
    int blue = 8;
    bool Full() const { return red >= 8 && green >= 8 && blue >= 8; }
    friend bool operator==(const ColourPrecision&, const ColourPrecision&) = default;
    friend auto operator<=>(const ColourPrecision&, const ColourPrecision&) = default;
};

/// An n-bit channel value (1 <= n <= 16) as 8 bits: the high bits repeated downwards when n < 8,
/// the low bits dropped when n > 8.
uint8_t WidenChannel(uint32_t value, int bits);

/// The colour a screen of that precision shows for `c`.
Colour ReduceColour(Colour c, ColourPrecision precision);

/// Every pixel of the image reduced as ReduceColour does.
void ReduceImage(Image& image, ColourPrecision precision);

}  // namespace zibbo
