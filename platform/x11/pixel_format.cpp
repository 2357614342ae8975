#include "platform/x11/pixel_format.h"

#include <bit>
#include <cstring>

namespace zibbo::x11 {
namespace {

struct Channel {
    int shift;
    int bits;
};

Channel ChannelOf(uint32_t mask) {
    return {std::countr_zero(mask), std::popcount(mask)};
}

bool Contiguous(uint32_t mask) {
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

uint32_t ReadPixel(const uint8_t* p, int bytes, bool msb_first) {
    uint32_t v = 0;
    if (msb_first) {
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | p[i];
        }
    } else {
        for (int i = bytes - 1; i >= 0; --i) {
            v = (v << 8) | p[i];
        }
    }
    return v;
}

}  // namespace

std::string PixelFormat::Problem() const {
    if (bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32) {
        return std::to_string(bits_per_pixel) + " bits per pixel";
    }
    const uint64_t limit = (uint64_t(1) << bits_per_pixel) - 1;
    for (uint32_t mask : {red_mask, green_mask, blue_mask}) {
        if (mask == 0 || !Contiguous(mask) || mask > limit) {
            return "colour masks that do not describe TrueColor channels";
        }
    }
    if ((red_mask & green_mask) || (red_mask & blue_mask) || (green_mask & blue_mask)) {
        return "overlapping colour masks";
    }
    return {};
}

bool PixelFormat::IsNative() const {
    return bits_per_pixel == 32 && red_mask == 0xFF0000 && green_mask == 0x00FF00 &&
           blue_mask == 0x0000FF && !msb_first;
}

ColourPrecision PixelFormat::Precision() const {
    auto bits = [](uint32_t mask) { return std::min(std::popcount(mask), 8); };
    return {bits(red_mask), bits(green_mask), bits(blue_mask)};
}

std::size_t PixelFormat::RowBytes(int width) const {
    return std::size_t(width) * std::size_t(bits_per_pixel / 8);
}

void ConvertRows(const uint8_t* src, std::size_t src_stride, const PixelFormat& format, int width,
                 int height, Image& out, int dx, int dy) {
    if (format.IsNative()) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(out.Row(dy + row) + std::size_t(dx) * Image::kBytesPerPixel,
                        src + std::size_t(row) * src_stride,
                        std::size_t(width) * Image::kBytesPerPixel);
        }
        return;
    }
    const Channel r = ChannelOf(format.red_mask);
    const Channel g = ChannelOf(format.green_mask);
    const Channel b = ChannelOf(format.blue_mask);
    const int bytes = format.bits_per_pixel / 8;
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = src + std::size_t(row) * src_stride;
        uint8_t* px = out.Row(dy + row) + std::size_t(dx) * Image::kBytesPerPixel;
        for (int x = 0; x < width; ++x, in += bytes, px += Image::kBytesPerPixel) {
            const uint32_t v = ReadPixel(in, bytes, format.msb_first);
            px[0] = WidenChannel((v & format.blue_mask) >> b.shift, b.bits);
            px[1] = WidenChannel((v & format.green_mask) >> g.shift, g.bits);
            px[2] = WidenChannel((v & format.red_mask) >> r.shift, r.bits);
            px[3] = 0;
        }
    }
}

}  // namespace zibbo::x11
