#pragma once

// One scale for the whole window on a screen of any DPI: the window is laid out in the pixels of
// a 96-DPI screen (the skin's own pixels, the rectangles of window_layout.h) and a shell that
// draws in the screen's pixels multiplies every rectangle, picture and font by the same factor,
// and divides the pointer's position by it before asking which part lies under it. So the text
// can never outgrow the pictures it sits on, whatever the DPI.

#include "platform/geometry.h"

namespace zibbo {

/// The factor from 96-DPI pixels to the screen's for a screen of `dpi` dots per inch: 1.25 at
/// 120, 1.5 at 144, 2 at 192. A DPI of 0 or less (a failed query) counts as 96.
double WindowScaleForDpi(int dpi);

/// A length in 96-DPI pixels in the screen's, rounded to the nearest pixel.
int ScaledLength(int length, double scale);

/// A rectangle in 96-DPI pixels in the screen's. Each edge is rounded on its own, so rectangles
/// that touch at 96 DPI still touch, with no gap or overlap, at any scale.
Rect ScaledRect(Rect rect, double scale);
Size ScaledSize(Size size, double scale);

/// A point in the screen's pixels in 96-DPI pixels: the 96-DPI pixel that holds it, so that a
/// point inside ScaledRect(r) is inside r.
Point UnscaledPoint(Point point, double scale);

/// A size in the screen's pixels in 96-DPI pixels, rounded: the inverse of ScaledSize for any
/// scale of 1 or more.
Size UnscaledSize(Size size, double scale);

}  // namespace zibbo
