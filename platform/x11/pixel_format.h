#pragma once

// The layout of one pixel in an image the X server returns, and the conversion into the
// project's 32-bit BGRX Image. Plain values, no Xlib types, so the conversion is tested without
// a server.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/colour_precision.h"
#include "platform/image.h"

namespace zibbo::x11 {

/// A TrueColor pixel: `bits_per_pixel` bits (16, 24 or 32) in the image's byte order, each
/// channel a contiguous run of bits given by its mask.
struct PixelFormat {
    int bits_per_pixel = 32;
    uint32_t red_mask = 0xFF0000;
    uint32_t green_mask = 0x00FF00;
    uint32_t blue_mask = 0x0000FF;
    bool msb_first = false;

    /// Empty when images in this format can be converted; otherwise what is wrong with it.
    std::string Problem() const;
    /// 32-bit little-endian BGRX, the Image layout itself: rows are copied as they stand.
    bool IsNative() const;
    /// The bits per channel the format keeps (more than 8 count as 8).
    ColourPrecision Precision() const;
    /// Bytes one row of `width` pixels needs at least.
    std::size_t RowBytes(int width) const;
};

/// Converts `height` rows of `width` pixels (row r starts at src + r * src_stride) into `out` at
/// (dx, dy). The format must have no Problem(); `out` must hold the area.
void ConvertRows(const uint8_t* src, std::size_t src_stride, const PixelFormat& format, int width,
                 int height, Image& out, int dx, int dy);

}  // namespace zibbo::x11
