#pragma once

// The template search in its plain form, one pixel and one channel at a time. FindBitmap must
// give its answer on every input; tests and the benchmark compare the two.

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// Tries every position of `templ` in `image`, top row first and left to right; at each, the
/// template rows top-down and the pixels left to right, blue, green then red, leaving at the
/// first channel that differs by more than `tolerance`. `out` receives the centre of the first
/// match and is left alone when there is none. Either picture empty: no match.
bool FindBitmapReference(const Image& image, const Image& templ, int tolerance, Point& out);

}  // namespace zibbo
