#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_pixels.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/shm_segment.h"
#include "platform/x11/x_connection.h"
#include "platform/x11/x_resources.h"

struct xcb_connection_t;

namespace zibbo::x11 {

/// Pixels of the root window. Captures go through one shared-memory segment that lives as long
/// as this object and grows only when a larger capture needs it; without MIT-SHM (or when the
/// server cannot attach the segment) they fall back to plain XGetImage.
///
/// The root visual must be TrueColor (checked by the backend factory); captures in its 32-bit
/// BGRX layout are copied as they stand, others (16- and 30-bit screens) converted by the
/// channel masks.
class X11ScreenPixels final : public ScreenPixels {
  public:
    X11ScreenPixels(const XConnection& x, bool use_shm);
    ~X11ScreenPixels() override;
    X11ScreenPixels(const X11ScreenPixels&) = delete;
    X11ScreenPixels& operator=(const X11ScreenPixels&) = delete;

    bool Capture(Rect rect, Image& out) override;
    /// Shows the shared-memory segment itself: one XShmGetImage and no copy. The segment is
    /// left alone while an image shows it; a capture meanwhile goes to a fresh one.
    bool CaptureInPlace(Rect rect, Image& out) override;
    /// Only for a picture that shows this object's latest in-place capture of `rect`: the rows
    /// are written by the server straight into their place in it, or, after a Prefetch, into a
    /// second segment that then takes its place.
    bool RecaptureRows(Rect rect, int32_t top, int32_t bottom, Image& out) override;
    /// The rows go to a second segment, so that `out` keeps its frame until RecaptureRows takes
    /// them; that segment holds a whole capture of `rect` first (its first prefetch asks for the
    /// whole rectangle), so that a frame it shows is whole. Requests go out on the connection's
    /// XCB side and their replies are waited for when taken.
    void Prefetch(Rect rect, int32_t top, int32_t bottom, const Image& out,
                  std::span<const Rect> also) override;
    std::optional<Colour> Pixel(Point screen) override;
    Size ScreenSize() override;
    int Dpi() override;
    ColourPrecision Precision() override;

    /// Tries one shared-memory capture and gives shared memory up if it fails, so that
    /// UsingShm() tells the truth before the first real capture.
    void CheckShm();
    /// Whether captures currently go through shared memory.
    bool UsingShm() const { return use_shm_; }
    /// Why shared memory was given up, or empty.
    const std::string& ShmNotice() const { return shm_notice_; }

  private:
    /// A shared-memory segment and the image header over it for the last capture size.
    struct ShmBuffer {
        std::shared_ptr<ShmSegment> segment;
        BorrowedXImagePtr image;
        /// The screen rectangle of the segment's latest whole capture, while every capture since
        /// was of rows of that rectangle.
        std::optional<Rect> whole;
        void Release();
    };
    /// A request Prefetch sent whose reply nobody has waited for yet.
    struct AskedRows {
        unsigned int sequence;
        Rect rect;
        int32_t top;
        int32_t bottom;
    };
    struct AskedCapture {
        unsigned int sequence;
        Rect rect;
        std::size_t offset;       // of its place in asked_segment_
        BorrowedXImagePtr image;  // over that place once the segment is known
    };

    /// Makes `buffer` ready for a capture of width x height; false when it cannot be.
    bool PrepareShm(ShmBuffer& buffer, int width, int height);
    /// XShmGetImage of the prepared size at (x, y) on the screen into `buffer`.
    bool GetShm(ShmBuffer& buffer, int x, int y);
    /// Reads the on-screen rectangle (x, y, width, height) into `out` at (dx, dy).
    bool Grab(int x, int y, int width, int height, Image& out, int dx, int dy);
    // Capture's work for a screen of size `screen`; a failed grab inside it reads the size again
    // when `mayReread`.
    bool CaptureOnScreen(Rect rect, int64_t width, int64_t height, Size screen, Image& out,
                         bool mayReread);
    bool GrabShm(int x, int y, int width, int height, Image& out, int dx, int dy);
    bool GrabPlain(int x, int y, int width, int height, Image& out, int dx, int dy);
    void GiveUpShm(const std::string& why);
    /// Whether `out` shows view_shm_ as a capture of `rect` (width x height) made here.
    bool ShowsView(const Image& out, int64_t width, int64_t height) const;
    /// Waits for an asked request's reply; false when the server answered with an error.
    bool Answered(unsigned int sequence);
    void PrefetchCaptures(std::span<const Rect> rects);
    /// Lets go of every asked request's reply.
    void DropAsked();
    void DropAskedRows();

    const XConnection& x_;
    PixelFormat format_;  // of the root visual, as the server lays it out in images
    bool use_shm_;
    std::string shm_notice_;
    ShmBuffer copy_shm_;  // for captures that are copied out
    ShmBuffer view_shm_;  // for captures shown in place
    ShmBuffer back_shm_;  // prefetched rows of the frame view_shm_ shows
    xcb_connection_t* xcb_;
    std::optional<AskedRows> asked_rows_;
    std::vector<AskedCapture> asked_captures_;
    std::unique_ptr<ShmSegment> asked_segment_;  // the prefetched captures, one after another
};

/// The pixel layout of the screen's root visual in images the server returns.
PixelFormat ScreenFormat(Display* display, int screen);

/// The pixel layout an XImage describes.
PixelFormat FormatOf(const XImage& image);

/// Converts `height` rows of `width` pixels of an XImage into `out` at (dx, dy). False, copying
/// nothing, when the image is smaller than that or its pixel format cannot be read.
bool CopyRows(const XImage& image, int width, int height, Image& out, int dx, int dy);

}  // namespace zibbo::x11
