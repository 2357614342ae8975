#pragma once

// The main window's back buffer: a top-down 32-bit DIB section selected into a memory device
// context, kept for the window's life and only re-made when the client size changes. Its pixels
// have the layout of the project's Image (blue, green, red, unused), so pictures are copied row
// by row, and GDI text is drawn into the same device context; a paint is then one BitBlt.

#include <windows.h>

#include <cstdint>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/win32/win32_resources.h"

namespace zibbo::win32 {

class BackBuffer {
  public:
    BackBuffer() = default;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer();

    /// Makes the buffer `size` pixels (nothing when it already is); false when GDI refuses.
    bool Resize(Size size);
    Size GetSize() const { return size_; }
    HDC Dc() const { return dc_.get(); }

    /// Copies `picture` with its top-left at (x, y), clipped to the buffer.
    void Draw(const Image& picture, int x, int y);
    /// Copies rows `fromRow`.. of `picture` to the buffer's top, repeating its last row and column
    /// past its bottom and right edges (a client area larger than the skin).
    void DrawClamped(const Image& picture, int fromRow);
    void Fill(Rect rect, uint8_t red, uint8_t green, uint8_t blue);

    /// Copies the part `rect` (client pixels) to `target` at the same place.
    void BlitTo(HDC target, Rect rect) const;

  private:
    uint8_t* Row(int y) const { return bits_ + std::size_t(y) * std::size_t(size_.width) * 4; }
    void Release();

    MemoryDcPtr dc_;
    BitmapPtr bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    uint8_t* bits_ = nullptr;
    Size size_{};
};

}  // namespace zibbo::win32
