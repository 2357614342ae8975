/*
 * Obtains the pixels of a rectangle, either live from the screen or cut out of a snapshot taken
 * earlier. TakeWindowSnapshot fills the snapshot, and GrabRect then chooses the source by window:
 * the desktop is captured anew, any other window is served from the snapshot. Rectangles include
 * their right and bottom edges throughout, so extents come from InclusiveExtent and are checked
 * against the int range before use.
 */
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "vision/imaging.h"

namespace zibbo {

namespace {

// Size of an inclusive rectangle; 0 across an inverted one. Computed wide so that extreme edges
// cannot overflow.
int64_t InclusiveExtent(int32_t low, int32_t high) {
    // Edges 10 and 19 give 10; edges 10 and 9 give 0.
    return std::max<int64_t>(int64_t(high) - int64_t(low) + 1, 0);
}

}  // namespace

Size GetBitmapSize(const Image& bitmap) {
    return {bitmap.Width(), bitmap.Height()};
}

// Each side moves by n, so width and height grow by 2n; a negative n shrinks the rectangle.
Rect GrowRect(Rect rect, int n) {
    return {rect.left - n, rect.top - n, rect.right + n, rect.bottom + n};
}

bool CaptureScreenRect(WindowId window, Rect rect, Image& out) {
    const int64_t width = InclusiveExtent(rect.left, rect.right);
    const int64_t height = InclusiveExtent(rect.top, rect.bottom);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        out.Clear();
        return false;
    }
    if (window != Platform().Windows().DesktopWindow()) {
        // Only the desktop is captured here. For another window the result is false, yet `out`
        // still has the size of the rectangle.
        out.Reset(int(width), int(height), 0);
        return false;
    }
    return Platform().Screen().Capture(rect, out);
}

bool CropBitmap(const Image& source, Rect rect, Image& out) {
    // Resetting `out` would destroy the source when both are the same image, so the crop then
    // reads from a copy.
    if (&source == &out) {
        Image copy = source;
        return CropBitmap(copy, rect, out);
    }
    const int64_t width = InclusiveExtent(rect.left, rect.right);
    const int64_t height = InclusiveExtent(rect.top, rect.bottom);
    if (width > INT32_MAX || height > INT32_MAX) {
        out.Clear();
        return true;
    }
    out.Reset(int(width), int(height), 0);
    if (out.Empty()) {
        return true;
    }
    // The part of the rectangle that lies inside the source, in source coordinates.
    const int64_t x0 = std::max<int64_t>(rect.left, 0);
    const int64_t y0 = std::max<int64_t>(rect.top, 0);
    // The -1 turns the source width into an inclusive edge. A rectangle from -2 to 5 on a source 4
    // wide gives an output 8 wide, with x0 = 0 and x1 = 3, so the four source columns land in
    // output columns 2 to 5.
    const int64_t x1 = std::min<int64_t>(rect.right, int64_t(source.Width()) - 1);
    const int64_t y1 = std::min<int64_t>(rect.bottom, int64_t(source.Height()) - 1);
    if (x0 > x1 || y0 > y1) {
        return true;
    }
    const std::size_t rowBytes = std::size_t(x1 - x0 + 1) * Image::kBytesPerPixel;
    for (int64_t y = y0; y <= y1; ++y) {
        const uint8_t* src = source.Row(int(y)) + std::size_t(x0) * Image::kBytesPerPixel;
        uint8_t* dst =
            out.Row(int(y - rect.top)) + std::size_t(x0 - rect.left) * Image::kBytesPerPixel;
        std::memcpy(dst, src, rowBytes);
    }
    return true;
}

bool GrabRect(const Image& snapshot, WindowId window, Rect rect, Image& out) {
    const WindowId desktop = Platform().Windows().DesktopWindow();
    if (window == desktop) {
        return CaptureScreenRect(desktop, rect, out);
    }
    // The rectangle is taken in snapshot coordinates here, whereas the desktop branch passes it on
    // as screen coordinates.
    return CropBitmap(snapshot, rect, out);
}

bool TakeWindowSnapshot(WindowId window, Image& snapshot) {
    const auto outer = Platform().Windows().OuterRect(window);
    if (!outer) {
        // A vanished window leaves a blank snapshot, in which nothing is found.
        snapshot.Clear();
        return false;
    }
    return TakeWindowSnapshot(*outer, snapshot);
}

bool TakeWindowSnapshot(Rect rect, Image& snapshot) {
    // The snapshot is only read until the next one, so it may show the capture buffer itself.
    const int64_t width = InclusiveExtent(rect.left, rect.right);
    const int64_t height = InclusiveExtent(rect.top, rect.bottom);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        snapshot.Clear();
        return false;
    }
    return Platform().Screen().CaptureInPlace(rect, snapshot);
}

}  // namespace zibbo
