#pragma once

// PNG files in memory, for captures and test fixtures.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace zibbo {

/// Decodes any PNG (palette, grey, 16-bit and interlaced ones included) into BGRX; an alpha
/// channel is dropped, not blended, and gamma or colour-profile chunks are ignored, so the result
/// holds the stored sample values. On malformed or truncated input `out` is emptied, the reason
/// goes to the debug log (and into `why`) and the result is false. Pictures wider or taller than
/// 16384 pixels, or of more than 2^26 pixels, are refused.
bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* why = nullptr,
               std::string_view what = "PNG data");

/// Encodes an 8-bit RGB PNG with no gamma, colour-space or profile chunk, so every viewer shows
/// the stored values unchanged. An empty image has no PNG form: the result is then empty.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace zibbo
