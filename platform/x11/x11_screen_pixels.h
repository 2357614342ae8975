#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/screen_pixels.h"
#include "platform/x11/shm_segment.h"
#include "platform/x11/x_connection.h"
#include "platform/x11/x_resources.h"

namespace zibbo::x11 {

/// Pixels of the root window. Captures go through one shared-memory segment that lives as long
/// as this object and grows only when a larger capture needs it; without MIT-SHM (or when the
/// server cannot attach the segment) they fall back to plain XGetImage.
///
/// The root visual must be TrueColor in BGRX byte order (checked by the backend factory), so a
/// captured row is copied as it stands.
class X11ScreenPixels final : public ScreenPixels {
  public:
    X11ScreenPixels(const XConnection& x, bool use_shm);

    bool Capture(Rect rect, Image& out) override;
    std::optional<Colour> Pixel(Point screen) override;
    Size ScreenSize() override;
    int Dpi() override;

    /// Tries one shared-memory capture and gives shared memory up if it fails, so that
    /// UsingShm() tells the truth before the first real capture.
    void CheckShm();
    /// Whether captures currently go through shared memory.
    bool UsingShm() const { return use_shm_; }
    /// Why shared memory was given up, or empty.
    const std::string& ShmNotice() const { return shm_notice_; }

  private:
    /// Reads the on-screen rectangle (x, y, width, height) into `out` at (dx, dy).
    bool Grab(int x, int y, int width, int height, Image& out, int dx, int dy);
    bool GrabShm(int x, int y, int width, int height, Image& out, int dx, int dy);
    bool GrabPlain(int x, int y, int width, int height, Image& out, int dx, int dy);
    void GiveUpShm(const std::string& why);

    const XConnection& x_;
    bool use_shm_;
    std::string shm_notice_;
    std::unique_ptr<ShmSegment> segment_;
    BorrowedXImagePtr shm_image_;  // header over segment_, for the last capture size
};

/// Copies `height` rows of `width` pixels of an XImage in BGRX layout into `out` at (dx, dy).
void CopyRows(const XImage& image, int width, int height, Image& out, int dx, int dy);

}  // namespace zibbo::x11
