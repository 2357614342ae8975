#pragma once

#include "platform/geometry.h"

namespace zibbo {

/// The card half colour a pixel shows: 'R', 'G', 'P', 'Y', or '.' for none of them. `colour` is
/// 0x00BBGGRR; an unreadable pixel (0xFFFFFFFF) gives '.'.
char ClassifyCardColour(Colour colour);

}  // namespace zibbo
