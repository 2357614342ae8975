#pragma once

// Reading the numbers the game prints: a strip is reduced to two colours, scanned column by
// column for digits, and each digit cell is compared with the ten digit pictures of its font.

#include <array>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// Resource numbers of the digit pictures, indexed by digit 0 to 9.
using DigitPictures = std::array<int, 10>;
extern const DigitPictures kTokenDigitPictures;
extern const DigitPictures kBestDigitPictures;

/// Scans the two-colour `strip` (cut from `rect`, window coordinates) from column `start`: leaves
/// any digit it starts in, crosses at least one column without the digit colour, and answers the
/// column just before the next digit (image column of the strip), or -1. Only columns 0 to
/// W - 1 and rows 0 to H - 1 are looked at, with W, H the rectangle's right - left and
/// bottom - top.
int FindNextGlyphColumn(const Image& strip, Rect rect, int start, Colour colour);

/// The digit 0 to 9 whose picture occurs exactly in `cell` after the cell is reduced to `colour`
/// against `other` (per-channel tolerance); -1 when no pixel is near `colour` or no picture
/// matches.
int RecogniseDigit(const Image& cell, Colour colour, Colour other, int tolerance,
                   const DigitPictures& pictures);

}  // namespace zibbo
