#pragma once

#include <windows.h>

#include "platform/screen_pixels.h"
#include "platform/win32/win32_resources.h"

namespace zibbo::win32 {

/// Pixels of the screen through GDI. Captures BitBlt the screen into one 32-bit top-down DIB
/// section that lives as long as this object and grows only when a larger capture needs it
/// (as the X11 backend keeps its shared-memory segment), so a capture of the same window every
/// step touches no fresh memory. GDI converts any display depth of 16 bits or more into the
/// section's 8 bits per channel, widening the kept bits; Precision() says how many a channel
/// keeps, so the built-in pictures are reduced the same way before they are compared. A palette
/// display of 256 colours or fewer is read through the system palette and reported as full
/// precision: the readers need a true-colour display there.
class Win32ScreenPixels final : public ScreenPixels {
  public:
    Win32ScreenPixels();

    bool Capture(Rect rect, Image& out) override;
    std::optional<Colour> Pixel(Point screen) override;
    Size ScreenSize() override;
    int Dpi() override;
    ColourPrecision Precision() override;

    /// Bits per pixel of the display, as GDI reports it.
    int DisplayBitsPerPixel();

  private:
    /// Makes the section at least width x height.
    bool Reserve(int width, int height);

    MemoryDcPtr memory_dc_;
    BitmapPtr section_;
    uint8_t* bits_ = nullptr;
    int section_width_ = 0;
    int section_height_ = 0;
};

}  // namespace zibbo::win32
