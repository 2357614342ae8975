#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/colour_precision.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// The largest capture any backend makes, by side and by area: far larger than any screen, so a
/// bigger rectangle is a fault in the caller, not a picture worth a gigabyte.
inline constexpr int64_t kMaxCaptureSide = 16384;
inline constexpr int64_t kMaxCapturePixels = int64_t(1) << 26;

/// Whether the inclusive rectangle `rect` is a capture a backend makes: not empty, not turned
/// inside out, and within the limits above. Backends refuse any other with an empty picture.
inline bool CaptureSizeAllowed(Rect rect) {
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    return width > 0 && height > 0 && width <= kMaxCaptureSide && height <= kMaxCaptureSide &&
           width * height <= kMaxCapturePixels;
}

/// Reading pixels off the screen.
class ScreenPixels {
  public:
    virtual ~ScreenPixels() = default;

    /// Captures the inclusive screen rectangle `rect` into `out` (resized to
    /// (rect.right - rect.left + 1) x (rect.bottom - rect.top + 1), reusing its storage). Parts
    /// of the rectangle outside the screen come out black. Reports false when the capture
    /// failed; `out` then holds a black picture of the same size.
    virtual bool Capture(Rect rect, Image& out) = 0;

    /// Like Capture, but `out` may be left showing the backend's own capture buffer instead of
    /// a copy of it (Image::Borrowed). Those pixels stay as captured until the next capture of
    /// this object; the caller only reads them. The default copies. Both refuse a rectangle that
    /// CaptureSizeAllowed refuses: false, and `out` empty.
    virtual bool CaptureInPlace(Rect rect, Image& out) { return Capture(rect, out); }

    /// Captures again rows `top` to `bottom` (inclusive, counted from rect.top) of a picture
    /// `out` that holds a capture of the same screen rectangle `rect`: for a caller that reads
    /// only part of a large picture at every step. Its other rows are left as they were, or, after
    /// a Prefetch, as an earlier capture of the same rectangle saw them. Reports false, with `out`
    /// unchanged, when it cannot (the default; a rectangle not wholly on the screen; `out` not of
    /// that size); the caller then captures the whole rectangle.
    virtual bool RecaptureRows(Rect /*rect*/, int32_t /*top*/, int32_t /*bottom*/, Image& /*out*/) {
        return false;
    }

    /// Asks the display server now for what RecaptureRows(rect, top, bottom, out) and Capture of
    /// each rectangle of `also` will want, without waiting for the answers: a caller that asks
    /// something else next (the pointer's buttons) has every answer back in one round trip, not
    /// one per call. The pixels are the screen's as the server handles this call, and `out` is
    /// not touched until RecaptureRows with the same arguments takes them; Capture of exactly one
    /// of `also` takes its picture, once. The next Prefetch or CaptureInPlace lets go of answers
    /// not taken. The default asks for nothing, and those calls capture as they always do.
    virtual void Prefetch(Rect /*rect*/, int32_t /*top*/, int32_t /*bottom*/, const Image& /*out*/,
                          std::span<const Rect> /*also*/) {}

    /// The live colour (0x00BBGGRR) of one screen pixel, or nullopt outside the screen or on
    /// failure.
    virtual std::optional<Colour> Pixel(Point screen) = 0;

    /// Size of the primary screen in pixels.
    virtual Size ScreenSize() = 0;

    /// Logical dots per inch of the screen (96 when the server says nothing better).
    virtual int Dpi() = 0;

    /// The bits per channel the screen keeps; pictures compared with captures (the templates)
    /// are reduced to it, so both sides of a comparison carry the same rounding.
    virtual ColourPrecision Precision() { return {}; }
};

}  // namespace zibbo
