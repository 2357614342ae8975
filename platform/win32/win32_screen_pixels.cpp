#include "platform/win32/win32_screen_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zibbo::win32 {

Win32ScreenPixels::Win32ScreenPixels() {
    WindowDc screen(nullptr);
    memory_dc_.reset(CreateCompatibleDC(screen.get()));
}

bool Win32ScreenPixels::Reserve(std::shared_ptr<Section>& section, int width, int height) {
    // A frame someone still shows stays as it is: the next capture goes to a fresh section.
    if (section && section.use_count() > 1) {
        section.reset();
    }
    if (section && width <= section->width && height <= section->height) {
        return true;
    }
    const int w = std::max(width, section ? section->width : 0);
    const int h = std::max(height, section ? section->height : 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down, like Image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapPtr bitmap(CreateDIBSection(memory_dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) {
        return false;
    }
    auto fresh = std::make_shared<Section>();
    fresh->bitmap = std::move(bitmap);
    fresh->bits = static_cast<uint8_t*>(bits);
    fresh->width = w;
    fresh->height = h;
    section = std::move(fresh);
    return true;
}

bool Win32ScreenPixels::Grab(Section& section, int left, int top, int width, int height) {
    {
        WindowDc screen(nullptr);
        Selection selected(memory_dc_.get(), section.bitmap.get());
        if (!screen.get() || !selected.ok() ||
            !BitBlt(memory_dc_.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY)) {
            return false;
        }
        GdiFlush();  // the section's memory is read directly below
    }
    for (int row = 0; row < height; ++row) {
        uint8_t* pixels = section.bits + std::size_t(row) * section.Stride();
        for (int x = 0; x < width; ++x) {
            pixels[x * Image::kBytesPerPixel + 3] = 0;  // GDI leaves the fourth byte undefined
        }
    }
    return true;
}

bool Win32ScreenPixels::Capture(Rect rect, Image& out) {
    if (!CaptureSizeAllowed(rect)) {
        out.Clear();
        return false;
    }
    out.Reset(rect.right - rect.left + 1, rect.bottom - rect.top + 1, 0);
    if (out.Empty()) {
        return false;
    }
    // Only the part on the (virtual) screen is copied; the rest stays black.
    const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int left = std::max(rect.left, vx);
    const int top = std::max(rect.top, vy);
    const int right = std::min(rect.right, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
    const int bottom = std::min(rect.bottom, vy + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    if (left > right || top > bottom) {
        return true;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    if (!memory_dc_ || !Reserve(copy_section_, width, height) ||
        !Grab(*copy_section_, left, top, width, height)) {
        return false;
    }
    const int dx = left - rect.left;
    const int dy = top - rect.top;
    for (int row = 0; row < height; ++row) {
        std::memcpy(out.Row(dy + row) + std::size_t(dx) * Image::kBytesPerPixel,
                    copy_section_->bits + std::size_t(row) * copy_section_->Stride(),
                    std::size_t(width) * Image::kBytesPerPixel);
    }
    return true;
}

bool Win32ScreenPixels::CaptureInPlace(Rect rect, Image& out) {
    if (!CaptureSizeAllowed(rect)) {
        out.Clear();
        return false;
    }
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Only a rectangle wholly on the (virtual) screen can be shown where GDI wrote it; anything
    // else is copied, with black where there is no screen.
    const bool shown = memory_dc_ && width > 0 && height > 0 && rect.left >= vx && rect.top >= vy &&
                       rect.left + width <= int64_t(vx) + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
                       rect.top + height <= int64_t(vy) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (!shown) {
        return Capture(rect, out);
    }
    out.Clear();  // lets go of the previous frame if it showed it
    if (!Reserve(view_section_, int(width), int(height)) ||
        !Grab(*view_section_, rect.left, rect.top, int(width), int(height))) {
        return Capture(rect, out);
    }
    out.Show(view_section_, view_section_->bits, int(width), int(height), view_section_->Stride());
    return true;
}

std::optional<Colour> Win32ScreenPixels::Pixel(Point screen) {
    WindowDc dc(nullptr);
    if (!dc.get()) {
        return std::nullopt;
    }
    const COLORREF c = GetPixel(dc.get(), screen.x, screen.y);
    if (c == CLR_INVALID) {
        return std::nullopt;
    }
    return Colour(c & 0xFFFFFF);  // COLORREF is 0x00BBGGRR already
}

Size Win32ScreenPixels::ScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Win32ScreenPixels::Dpi() {
    WindowDc dc(nullptr);
    const int dpi = dc.get() ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : 96;
}

ColourPrecision Win32ScreenPixels::Precision() {
    const int bits = DisplayBitsPerPixel();
    if (bits == 15) {
        return {5, 5, 5};
    }
    if (bits != 16) {
        return {};
    }
    // A 16-bit display is 5-6-5 or 5-5-5; the masks of a bitmap in its format tell which.
    WindowDc screen(nullptr);
    BitmapPtr probe(CreateCompatibleBitmap(screen.get(), 1, 1));
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    auto* as_info = reinterpret_cast<BITMAPINFO*>(&info);
    if (!probe || !GetDIBits(screen.get(), probe.get(), 0, 1, nullptr, as_info, DIB_RGB_COLORS) ||
        info.header.biCompression != BI_BITFIELDS ||
        !GetDIBits(screen.get(), probe.get(), 0, 1, nullptr, as_info, DIB_RGB_COLORS)) {
        return {5, 6, 5};
    }
    auto count = [](DWORD mask) { return std::popcount(uint32_t(mask)); };
    return {count(info.masks[0]), count(info.masks[1]), count(info.masks[2])};
}

int Win32ScreenPixels::DisplayBitsPerPixel() {
    WindowDc dc(nullptr);
    return dc.get() ? GetDeviceCaps(dc.get(), BITSPIXEL) * GetDeviceCaps(dc.get(), PLANES) : 0;
}

}  // namespace zibbo::win32
