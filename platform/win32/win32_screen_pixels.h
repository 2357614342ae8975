#pragma once

#include <windows.h>

#include <memory>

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
    /// Shows a DIB section itself: one BitBlt and no copy. The section is left alone while an
    /// image shows it; a capture meanwhile goes to a fresh one.
    bool CaptureInPlace(Rect rect, Image& out) override;
    std::optional<Colour> Pixel(Point screen) override;
    Size ScreenSize() override;
    int Dpi() override;
    ColourPrecision Precision() override;

    /// Bits per pixel of the display, as GDI reports it.
    int DisplayBitsPerPixel();

  private:
    /// A 32-bit top-down DIB section; an image showing it keeps it alive.
    struct Section {
        BitmapPtr bitmap;
        uint8_t* bits = nullptr;
        int width = 0;
        int height = 0;
        std::size_t Stride() const { return std::size_t(width) * Image::kBytesPerPixel; }
    };

    /// Makes `section` at least width x height, replacing it while an image still shows it.
    bool Reserve(std::shared_ptr<Section>& section, int width, int height);
    /// BitBlts the on-screen rectangle (left, top, width, height) into the top left of
    /// `section`, with the unused fourth byte of each pixel set to 0.
    bool Grab(Section& section, int left, int top, int width, int height);

    MemoryDcPtr memory_dc_;
    std::shared_ptr<Section> copy_section_;  // for captures that are copied out
    std::shared_ptr<Section> view_section_;  // for captures shown in place
};

}  // namespace zibbo::win32
