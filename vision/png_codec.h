#pragma once

// PNG files in memory, for captures and test fixtures.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace zibbo {

/// The most pixels a decoded picture may have (an 8K screen's worth: 128 MiB of BGRX).
inline constexpr uint64_t kMaxPngPixels = uint64_t(1) << 25;
/// The most memory the PNG library may hold at once while it decodes, besides the picture.
inline constexpr std::size_t kMaxPngDecoderBytes = std::size_t(4) << 20;

/// Decodes any PNG (palette, grey, 16-bit and interlaced ones included) into BGRX; an alpha
/// channel is dropped, not blended, and gamma or colour-profile chunks are ignored, so the result
/// holds the stored sample values. Every ancillary chunk but tRNS is skipped unread, so a text,
/// profile or palette-suggestion chunk of any declared size costs nothing. On malformed or
/// truncated input `out` is emptied, the reason goes to the debug log (and into `why`) and the
/// result is false. Refused before any picture memory is taken: pictures wider or taller than
/// 16384 pixels, of more than kMaxPngPixels, or whose compressed data could not fill them (deflate
/// packs at most 1032 bytes into one, so a short file cannot honestly describe a huge picture).
/// The library's own memory is capped at kMaxPngDecoderBytes. `peakBytes`, when given, receives
/// the most memory the decode held at once, the picture's included.
bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string* why = nullptr,
               std::string_view what = "PNG data", std::size_t* peakBytes = nullptr);

/// Encodes an 8-bit RGB PNG with no gamma, colour-space or profile chunk, so every viewer shows
/// the stored values unchanged. An empty image has no PNG form: the result is then empty.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace zibbo
