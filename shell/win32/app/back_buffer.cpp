/*
 * Keeps one block of pixels that both the copy loops here and GDI can write, and copies parts of
 * it to another device context. Resize has to succeed before anything is drawn; until then, and
 * after a refused size, drawing and blitting do nothing. The loops write straight into the
 * section's memory, so each drawing method flushes GDI's pending work first.
 */
#include "shell/win32/app/back_buffer.h"

#include <algorithm>
#include <cstring>

namespace zibbo::win32 {

BackBuffer::~BackBuffer() {
    Release();
}

void BackBuffer::Release() {
    if (dc_ && oldBitmap_ != nullptr) {
        // GDI does not delete a bitmap properly while it is selected into a device context, so the
        // original one goes back in before bitmap_ is reset.
        SelectObject(dc_.get(), oldBitmap_);
    }
    oldBitmap_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    bits_ = nullptr;
    size_ = {};
}

bool BackBuffer::Resize(Size size) {
    if (size.width == size_.width && size.height == size_.height && bits_ != nullptr) {
        return true;
    }
    // The old buffer goes before the new one is tried. After a failure the size is therefore zero,
    // and the next call with the same size tries again instead of returning early.
    Release();
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top-down, as Image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapPtr bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDcPtr dc(CreateCompatibleDC(nullptr));
    // Until this test has passed the new handles belong to locals, which free whichever of the two
    // was made.
    if (!bitmap || !dc || bits == nullptr) {
        return false;
    }
    oldBitmap_ = SelectObject(dc.get(), bitmap.get());
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<uint8_t*>(bits);
    size_ = size;
    return true;
}

void BackBuffer::Draw(const Image& picture, int x, int y) {
    if (bits_ == nullptr || picture.Empty()) {
        return;
    }
    GdiFlush();  // GDI may still be drawing text into the section
    // A picture 100 wide at x = -20 in a buffer 50 wide gives left 0 and right 50: 50 pixels are
    // copied, starting at the picture's column 20.
    const int left = std::max(0, x);
    const int right = std::min(size_.width, x + picture.Width());
    const int top = std::max(0, y);
    const int bottom = std::min(size_.height, y + picture.Height());
    // An empty row range simply ends the loop below, but a negative width would turn into a huge
    // unsigned byte count for memcpy.
    if (left >= right) {
        return;
    }
    for (int row = top; row < bottom; ++row) {
        std::memcpy(Row(row) + std::size_t(left) * 4,
                    picture.Row(row - y) + std::size_t(left - x) * Image::kBytesPerPixel,
                    std::size_t(right - left) * 4);
    }
}

void BackBuffer::DrawClamped(const Image& picture, int fromRow) {
    if (bits_ == nullptr || picture.Empty()) {
        return;
    }
    GdiFlush();
    const int columns = std::min(size_.width, picture.Width());
    for (int row = 0; row < size_.height; ++row) {
        // With 300 picture rows and fromRow 200, buffer rows 0 to 99 take rows 200 to 299, and
        // each later one repeats row 299.
        const int source = std::clamp(row + fromRow, 0, picture.Height() - 1);
        uint8_t* out = Row(row);
        const uint8_t* in = picture.Row(source);
        std::memcpy(out, in, std::size_t(columns) * 4);
        for (int column = columns; column < size_.width; ++column) {
            std::memcpy(out + std::size_t(column) * 4, in + std::size_t(columns - 1) * 4, 4);
        }
    }
}

void BackBuffer::Fill(Rect rect, uint8_t red, uint8_t green, uint8_t blue) {
    if (bits_ == nullptr) {
        return;
    }
    GdiFlush();
    const int left = std::max(0, rect.left);
    const int right = std::min(size_.width, rect.right);
    for (int row = std::max(0, rect.top); row < std::min(size_.height, rect.bottom); ++row) {
        for (int column = left; column < right; ++column) {
            uint8_t* p = Row(row) + std::size_t(column) * 4;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            p[3] = 0;
        }
    }
}

void BackBuffer::BlitTo(HDC target, Rect rect) const {
    if (dc_) {
        BitBlt(target, rect.left, rect.top, rect.Width(), rect.Height(), dc_.get(), rect.left,
               rect.top, SRCCOPY);
    }
}

}  // namespace zibbo::win32
