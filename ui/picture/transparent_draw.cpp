/*
 * Copies 32-bit pixels from one image to another at a signed offset, in three ways that differ in
 * what happens at the edges and at white. Both drawing functions first let Clip reduce the source
 * to the part that lands on the target, then walk only that part. CopyFromClamped turns this
 * round: it visits every target pixel and pulls out-of-range source coordinates back to the
 * nearest edge.
 */
#include "ui/picture/transparent_draw.h"

#include <algorithm>
#include <cstring>

namespace zibbo {
namespace {

// The part of a w x h picture placed at (x, y) that lies inside the target, in source
// coordinates: [left, right) x [top, bottom).
struct Overlap {
    int left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

// With w = 10 at x = -3 on a target 5 wide, left is 3 and right is 8, so source columns 3 to 7
// land on target columns 0 to 4.
Overlap Clip(const Image& target, int w, int h, int x, int y) {
    return {std::max(0, -x), std::max(0, -y), std::min(w, target.Width() - x),
            std::min(h, target.Height() - y)};
}

}  // namespace

void DrawTransparent(Image& target, const Image& sprite, int x, int y) {
    const Overlap o = Clip(target, sprite.Width(), sprite.Height(), x, y);
    if (sprite.Empty() || o.Empty()) {
        return;
    }
    for (int sy = o.top; sy < o.bottom; ++sy) {
        const uint8_t* src = sprite.Row(sy) + std::size_t(o.left) * Image::kBytesPerPixel;
        uint8_t* dst = target.Row(y + sy) + std::size_t(x + o.left) * Image::kBytesPerPixel;
        for (int sx = o.left; sx < o.right; ++sx) {
            // One channel differing from 255 is enough to draw the pixel; the fourth byte plays no
            // part in the test.
            if (src[0] != 255 || src[1] != 255 || src[2] != 255) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 0;
            }
            src += Image::kBytesPerPixel;
            dst += Image::kBytesPerPixel;
        }
    }
}

void DrawOpaque(Image& target, const Image& source, int x, int y) {
    const Overlap o = Clip(target, source.Width(), source.Height(), x, y);
    if (source.Empty() || o.Empty()) {
        return;
    }
    const std::size_t bytes = std::size_t(o.right - o.left) * Image::kBytesPerPixel;
    for (int sy = o.top; sy < o.bottom; ++sy) {
        std::memcpy(target.Row(y + sy) + std::size_t(x + o.left) * Image::kBytesPerPixel,
                    source.Row(sy) + std::size_t(o.left) * Image::kBytesPerPixel, bytes);
    }
}

void CopyFromClamped(Image& target, const Image& source, int sx, int sy) {
    if (source.Empty() || target.Empty()) {
        return;
    }
    // Per row: the columns that exist in the source in one copy, the rest one pixel at a time.
    const int first = std::clamp(-sx, 0, target.Width());
    // With sx = -2, a source 3 wide and a target 6 wide, first is 2 and last is 5: columns 0 and 1
    // repeat source column 0, columns 2 to 4 are copied, column 5 repeats source column 2.
    const int last = std::clamp(source.Width() - sx, first, target.Width());
    for (int ty = 0; ty < target.Height(); ++ty) {
        const int row = std::clamp(sy + ty, 0, source.Height() - 1);
        if (last > first) {
            std::memcpy(target.Row(ty) + std::size_t(first) * Image::kBytesPerPixel,
                        source.Row(row) + std::size_t(sx + first) * Image::kBytesPerPixel,
                        std::size_t(last - first) * Image::kBytesPerPixel);
        }
        for (int tx = 0; tx < first; ++tx) {
            target.Set(tx, ty, source.At(0, row));
        }
        for (int tx = last; tx < target.Width(); ++tx) {
            target.Set(tx, ty, source.At(source.Width() - 1, row));
        }
    }
}

}  // namespace zibbo
