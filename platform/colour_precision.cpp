/*
 * Imitates a screen that keeps fewer than 8 bits per channel. ReduceChannel drops the low bits and
 * WidenChannel fills them again by repeating the kept ones. ReduceColour does this for one colour,
 * ReduceImage for a whole picture through lookup tables.
 */
#include "platform/colour_precision.h"

#include <algorithm>
#include <array>

namespace zibbo {
namespace {

uint8_t ReduceChannel(uint8_t value, int bits) {
    if (bits >= 8) {
        return value;
    }
    // Zero bits would make the loop in WidenChannel endless, as `filled` would never grow.
    bits = std::max(bits, 1);
    return WidenChannel(uint32_t(value) >> (8 - bits), bits);
}

}  // namespace

// `value` must fit in `bits`, or the repeated copies overlap. With 5 bits, 200 is cut to 25; two
// copies give 825 in 10 bits, and dropping the lowest 2 gives 206.
uint8_t WidenChannel(uint32_t value, int bits) {
    if (bits >= 8) {
        return uint8_t(value >> (bits - 8));
    }
    uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits) {
        out = (out << bits) | value;
    }
    // `out` now holds at least 8 bits of repeated pattern; keep the top 8.
    const int total = ((8 + bits - 1) / bits) * bits;
    return uint8_t(out >> (total - 8));
}

Colour ReduceColour(Colour c, ColourPrecision p) {
    return MakeColour(ReduceChannel(RedOf(c), p.red), ReduceChannel(GreenOf(c), p.green),
                      ReduceChannel(BlueOf(c), p.blue));
}

void ReduceImage(Image& image, ColourPrecision p) {
    if (p.Full()) {
        return;
    }
    // One table per byte in memory order, blue first. The fourth byte of a pixel is left as it is.
    std::array<std::array<uint8_t, 256>, 3> table{};
    for (int v = 0; v < 256; ++v) {
        table[0][std::size_t(v)] = ReduceChannel(uint8_t(v), p.blue);
        table[1][std::size_t(v)] = ReduceChannel(uint8_t(v), p.green);
        table[2][std::size_t(v)] = ReduceChannel(uint8_t(v), p.red);
    }
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* px = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, px += Image::kBytesPerPixel) {
            px[0] = table[0][px[0]];
            px[1] = table[1][px[1]];
            px[2] = table[2][px[2]];
        }
    }
}

}  // namespace zibbo
