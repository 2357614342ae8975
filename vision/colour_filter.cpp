/*
 * Compares pixels with a key colour, channel by channel, either to count the matches or to repaint
 * an image in two colours. Both uses share ChannelsWithin, so they agree on what matches.
 */
#include <cstdlib>

#include "vision/grab_buffer.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

// Pixel bytes are in the order blue, green, red. The tolerance is inclusive: 10 accepts a
// difference of 10 but not 11, and a negative one accepts nothing.
bool ChannelsWithin(const uint8_t* p, Colour c, int tol) {
    return std::abs(p[0] - BlueOf(c)) <= tol && std::abs(p[1] - GreenOf(c)) <= tol &&
           std::abs(p[2] - RedOf(c)) <= tol;
}

}  // namespace

int CountColorPixels(const Image& bitmap, Colour colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* p = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += Image::kBytesPerPixel) {
            count += ChannelsWithin(p, colour, tolerance);
        }
    }
    return count;
}

int CountColorPixelsInRect(const Image& snapshot, WindowId window, Colour colour, Rect rect,
                           int tolerance) {
    Image& grab = GrabBuffer();
    GrabRect(snapshot, window, rect, grab);
    return CountColorPixels(grab, colour, tolerance);
}

bool KeyColorFilter(const Image& source, Colour keyColour, Colour otherColour, Image& result,
                    int tolerance) {
    // When filtering in place the size already fits, and a reset would touch pixels that are still
    // to be read.
    if (&result != &source) {
        result.Reset(source.Width(), source.Height());
    }
    int count = 0;
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* src = source.Row(y);
        for (int x = 0; x < source.Width(); ++x, src += Image::kBytesPerPixel) {
            // Read before writing: result may be the source itself.
            const bool key = ChannelsWithin(src, keyColour, tolerance);
            count += key;
            result.Set(x, y, key ? keyColour : otherColour);
        }
    }
    return count > 0;
}

}  // namespace zibbo
