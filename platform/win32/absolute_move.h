#pragma once

#include "platform/geometry.h"

namespace zibbo::win32 {

/// The coordinates of an absolute SendInput move to the screen point `screen` on a primary
/// screen of `screen_size` pixels: dx = (65535 / (w - 1)) * x and dy = (65535 / (h - 1)) * y,
/// in double precision, truncated toward zero. On a 1920 x 1080 screen (959, 539) is
/// (32750, 32737) and (0, 0) stays (0, 0). A screen one pixel wide or high maps that axis to 0.
Point AbsoluteMoveCoordinates(Point screen, Size screen_size);

}  // namespace zibbo::win32
