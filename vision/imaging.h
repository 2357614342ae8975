#pragma once

// Capture and template matching: the operations the locator and the readers are built from.
//
// Coordinates: image coordinates count from the top-left pixel (0, 0). Window coordinates are
// pixel offsets from the top-left corner of the game window's outer rectangle, which are the
// image coordinates of the window's snapshot. Every Rect here is inclusive on all four sides.
// Colours are 0x00BBGGRR (red in the low byte); tolerances are per channel and inclusive.
//
// Ownership is by value: an operation that produces a picture writes it into an Image the caller
// owns (reusing that Image's storage), and nothing is released by hand.

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/window_system.h"

namespace zibbo {

/// The built-in bitmap with that resource number; an empty image when there is none. The
/// reference stays valid for the whole run.
const Image& LoadTemplateBitmap(int resourceId);

Size GetBitmapSize(const Image& bitmap);

/// left and top decreased by n, right and bottom increased by n.
Rect GrowRect(Rect rect, int n);

/// Copies the inclusive rectangle of the screen into `out`. Only the desktop window is supported
/// as `window` (rect in screen coordinates). Reports whether the copy succeeded; `out` always
/// holds a picture of the rectangle's size (black where nothing could be read).
bool CaptureScreenRect(WindowId window, Rect rect, Image& out);

/// Copies the inclusive sub-rectangle of `source` into `out`; pixels outside `source` are black.
/// Always reports true.
bool CropBitmap(const Image& source, Rect rect, Image& out);

/// With the desktop window: CaptureScreenRect (rect in screen coordinates). With any other
/// window: the rectangle in window coordinates, cut from `snapshot`, that window's latest
/// TakeWindowSnapshot; every grab of one reading step is cut from it so that all readings of the
/// step see one frame.
bool GrabRect(const Image& snapshot, WindowId window, Rect rect, Image& out);

/// Captures the window's whole outer rectangle (inclusive, so one pixel wider and taller than the
/// window) into `snapshot`, reusing its storage (it may end up showing the capture buffer itself,
/// so it is only read until the next capture). A vanished window leaves it blank. Reports the
/// capture's result.
bool TakeWindowSnapshot(WindowId window, Image& snapshot);
/// The same for a window whose outer rectangle (screen coordinates) the caller has just read, so
/// that the server is not asked for it twice in one step.
bool TakeWindowSnapshot(Rect outer, Image& snapshot);

/// Finds `templ` inside `image`: the first position, top row first and left to right, at which
/// every template pixel is within `tolerance` of the image on blue, green and red (0: exactly).
/// `out` receives the centre (x + w / 2, y + h / 2) of the match in image coordinates.
bool FindBitmap(const Image& image, const Image& templ, Point& out, int tolerance = 0);

/// FindBitmap with the resource as the image searched and `bitmap` as the template.
bool FindBitmapInResource(int resourceId, const Image& bitmap, Point& out, int tolerance = 0);

/// FindBitmap with `bitmap` as the image searched and the resource as the template.
bool FindResourceInBitmap(const Image& bitmap, int resourceId, Point& out, int tolerance = 0);

/// GrabRect, then FindBitmap; the point is moved by (rect.left, rect.top) into rect's coordinates.
bool FindTemplateInRect(const Image& snapshot, WindowId window, const Image& templ, Point& out,
                        Rect rect, int tolerance = 0);
bool FindResourceInRect(const Image& snapshot, WindowId window, int resourceId, Point& out,
                        Rect rect, int tolerance = 0);

/// Number of pixels whose blue, green and red each lie within [c - tolerance, c + tolerance].
int CountColorPixels(const Image& bitmap, Colour colour, int tolerance);
/// The same, over GrabRect of the rectangle.
int CountColorPixelsInRect(const Image& snapshot, WindowId window, Colour colour, Rect rect,
                           int tolerance);

/// Two-colour reduction: pixels within tolerance of keyColour become keyColour, all others
/// otherColour. `result` receives the filtered picture (it may be `source` itself). Reports
/// whether at least one pixel matched the key colour.
bool KeyColorFilter(const Image& source, Colour keyColour, Colour otherColour, Image& result,
                    int tolerance);

/// Shape comparison that ignores shading: both pictures reduced with KeyColorFilter (the other
/// colour is black for a white key, white otherwise), then the filtered resource is searched for
/// the filtered `bitmap`. `out` is the centre of the match inside the resource.
bool FindResourceKeyed(int resourceId, const Image& bitmap, Point& out, Colour keyColour,
                       int tolerance);

}  // namespace zibbo
