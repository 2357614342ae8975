#pragma once

// The built-in bitmaps: the BMP files of res/bitmaps, embedded into the executable at build time
// and looked up by their resource number (the file name). Decoding them is vision's business
// (LoadTemplateBitmap); this library only hands out the bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace zibbo {

/// The bytes of the BMP file embedded under that resource number, valid for the whole run; an
/// empty span when there is no such resource.
std::span<const uint8_t> BitmapResource(int resourceId);

/// The PNG bytes of the same picture drawn at twice its size (res/bitmaps/2x/<number>.png),
/// valid for the whole run; an empty span when it has no 2x form.
std::span<const uint8_t> DoubleBitmapResource(int resourceId);

/// Every embedded resource number, in increasing order.
std::vector<int> BitmapResourceIds();

}  // namespace zibbo
