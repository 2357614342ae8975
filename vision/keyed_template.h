#pragma once

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// The built-in bitmap reduced to two colours as KeyColorFilter does, made once per resource,
/// colours and tolerance and kept for the run (a test's override is filtered afresh into
/// `scratch` at each call). `out` points at the result; the return value is whether any pixel
/// matched the key colour.
bool KeyedTemplate(int resourceId, Colour keyColour, Colour otherColour, int tolerance,
                   const Image*& out, Image& scratch);

}  // namespace zibbo
