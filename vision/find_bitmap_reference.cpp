/*
 * Finds a template by testing every position row by row, from left to right, and comparing pixels
 * until one channel differs by more than the tolerance. It has no shortcuts, which makes it the
 * measure for the faster search.
 */
#include "vision/find_bitmap_reference.h"

#include <cstdlib>

namespace zibbo {

bool FindBitmapReference(const Image& image, const Image& templ, int tolerance, Point& out) {
    if (image.Empty() || templ.Empty()) {
        return false;
    }
    const int W = image.Width();
    const int H = image.Height();
    const int w = templ.Width();
    const int h = templ.Height();
    if (w > W || h > H) {
        return false;
    }
    for (int y = 0; y <= H - h; ++y) {
        for (int x = 0; x <= W - w; ++x) {
            bool match = true;
            for (int row = 0; row < h && match; ++row) {
                const uint8_t* t = templ.Row(row);
                const uint8_t* i = image.Row(y + row) + std::size_t(x) * Image::kBytesPerPixel;
                for (int col = 0; col < w; ++col) {
                    if (std::abs(t[0] - i[0]) > tolerance || std::abs(t[1] - i[1]) > tolerance ||
                        std::abs(t[2] - i[2]) > tolerance) {
                        match = false;
                        // This leaves only the column loop; the cleared flag then ends the row
                        // loop.
                        break;
                    }
                    t += Image::kBytesPerPixel;
                    i += Image::kBytesPerPixel;
                }
            }
            if (match) {
                // Reports the centre, rounded down: a 5 x 4 template found at (10, 20) gives (12,
                // 22).
                out = {x + w / 2, y + h / 2};
                return true;
            }
        }
    }
    return false;
}

}  // namespace zibbo
