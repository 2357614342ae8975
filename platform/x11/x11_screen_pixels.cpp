/*
 * Reads pixels of the X root window into Images, through shared memory where it works and through
 * XGetImage otherwise. An ordinary capture is clipped to the screen and copied out, while an
 * in-place capture lets the Image show the very memory the server wrote. For such a frame, a band
 * of rows can be refreshed in place, or asked for ahead of time in a second segment that then
 * changes places with the first. Requests sent ahead go through xcb on Xlib's own connection, and
 * their replies are collected by the later capture of the same rectangle. Reference counts on the
 * segments decide whether memory may be written again, so a frame someone still shows is left
 * alone.
 */
#include "platform/x11/x11_screen_pixels.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xresource.h>
#include <X11/extensions/XShm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/x11/x_error_trap.h"

namespace zibbo::x11 {

// Describes the pixels from the XImage itself, so that the answer fits the data at hand even where
// it differs from what ScreenFormat derived from the visual.
PixelFormat FormatOf(const XImage& image) {
    PixelFormat f;
    f.bits_per_pixel = image.bits_per_pixel;
    // Masks wider than 32 bits cannot describe a pixel of at most 32 bits; zero makes Problem()
    // refuse them.
    auto mask = [](unsigned long m) { return m > 0xFFFFFFFFul ? 0u : uint32_t(m); };
    f.red_mask = mask(image.red_mask);
    f.green_mask = mask(image.green_mask);
    f.blue_mask = mask(image.blue_mask);
    f.msb_first = image.byte_order == MSBFirst;
    return f;
}

// Copies the top left width x height pixels of `image` into `out`, with the first one landing at
// (dx, dy). On false nothing has been written to `out`.
bool CopyRows(const XImage& image, int width, int height, Image& out, int dx, int dy) {
    // The image's own description decides, whatever the visual promised: a row copied with the
    // wrong pixel size would read past the end of the image.
    const PixelFormat format = FormatOf(image);
    // The order matters: the format is accepted before RowBytes is computed from it, and a
    // negative bytes_per_line is refused before the cast, which would turn it into a huge size
    // that passes the comparison.
    if (!image.data || image.width < width || image.height < height || !format.Problem().empty() ||
        image.bytes_per_line < 0 || std::size_t(image.bytes_per_line) < format.RowBytes(width)) {
        return false;
    }
    ConvertRows(reinterpret_cast<const uint8_t*>(image.data), std::size_t(image.bytes_per_line),
                format, width, height, out, dx, dy);
    return true;
}

// Works out the layout captures should have without making one, from the default visual's masks
// and the server's list of pixmap formats. The list is needed because depth is not storage size:
// pixels of depth 24 commonly take 32 bits.
PixelFormat ScreenFormat(Display* d, int screen) {
    PixelFormat f;
    const Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    // Stays 0 when the server lists no format for the root's depth.
    f.bits_per_pixel = 0;
    int n = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(d, &n)) {
        for (int i = 0; i < n; ++i) {
            if (formats[i].depth == depth) {
                f.bits_per_pixel = formats[i].bits_per_pixel;
            }
        }
        XFree(formats);
    }
    auto mask = [](unsigned long m) { return m > 0xFFFFFFFFul ? 0u : uint32_t(m); };
    f.red_mask = mask(visual->red_mask);
    f.green_mask = mask(visual->green_mask);
    f.blue_mask = mask(visual->blue_mask);
    f.msb_first = ImageByteOrder(d) == MSBFirst;
    return f;
}

// The xcb handle is the connection under the Xlib display, not a second one, so requests from both
// travel in one sequence and the server handles them in the order they were sent.
X11ScreenPixels::X11ScreenPixels(const XConnection& x, bool use_shm)
    : x_(x),
      format_(ScreenFormat(x.display(), x.screen())),
      use_shm_(use_shm),
      xcb_(XGetXCBConnection(x.display())) {
    // This only tells that the extension exists. A remote server may have it and still be unable
    // to attach our memory, which CheckShm finds out by trying.
    if (use_shm_ && !XShmQueryExtension(x_.display())) {
        GiveUpShm("the X server has no MIT-SHM extension");
    }
}

void X11ScreenPixels::CheckShm() {
    Image probe(1, 1);
    // GrabShm may itself give up shared memory when no segment can be made. The second look at
    // use_shm_ keeps the notice written then from being replaced by this more general one.
    if (use_shm_ && !GrabShm(0, 0, 1, 1, probe, 0, 0) && use_shm_) {
        GiveUpShm("the X server could not read the screen into shared memory");
    }
}

X11ScreenPixels::~X11ScreenPixels() {
    // A frame shown elsewhere may outlive this object; the server lets go of it now, while the
    // connection is open, and the memory goes when the last image showing it does.
    DropAsked();
    copy_shm_.Release();
    view_shm_.Release();
    back_shm_.Release();
}

// Lets go of the buffer from the top down: first the header that points into the segment, then the
// server's attachment, then our reference. An Image still showing the segment holds its own
// reference, so the mapping stays for it.
void X11ScreenPixels::ShmBuffer::Release() {
    image.reset();
    whole.reset();
    if (segment) {
        segment->DetachFromServer();
    }
    segment.reset();
}

// Turns to XGetImage for good: nothing here sets use_shm_ again. All three buffers are emptied,
// including one a caller may be working on, so after this call no buffer's image or segment may be
// used.
void X11ScreenPixels::GiveUpShm(const std::string& why) {
    use_shm_ = false;
    DropAsked();
    copy_shm_.Release();
    view_shm_.Release();
    back_shm_.Release();
    shm_notice_ = "Screen capture is slower: " + why + ", so pixels are read with XGetImage.";
}

Size X11ScreenPixels::ScreenSize() {
    return x_.RereadScreenSize();
}

// Falls back to 96 when the resource is missing, is not a number or lies outside 24 to 1000. A
// value of 143.6 gives 144. Xlib read the resource string when the display was opened, so a later
// change on the desktop is not seen here.
int X11ScreenPixels::Dpi() {
    // The logical DPI desktops agree on is the Xft.dpi resource; the physical size the server
    // reports is often made up.
    const char* resources = XResourceManagerString(x_.display());
    if (!resources) {
        return 96;
    }
    int dpi = 96;
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (db) {
        char* type = nullptr;
        XrmValue value{};
        // The value points into the database, so it is parsed before the database is destroyed.
        // Text that is no number parses as 0 and fails the range test below.
        if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
            const double d = std::strtod(value.addr, nullptr);
            if (d >= 24 && d <= 1000) {
                dpi = int(std::lround(d));
            }
        }
        XrmDestroyDatabase(db);
    }
    return dpi;
}

// The right and bottom edges belong to the rectangle: left 10 and right 19 make a width of 10. The
// sizes are computed in 64 bits, so extreme coordinates cannot overflow before the limits are
// checked.
bool X11ScreenPixels::Capture(Rect rect, Image& out) {
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    // Far larger than any screen: a fault in the caller, not a picture worth a gigabyte.
    constexpr int64_t kMaxSide = 16384;
    // The area is limited as well as the sides: 16384 x 4096 is exactly 2^26 pixels and passes,
    // one more row does not.
    constexpr int64_t kMaxPixels = int64_t(1) << 26;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels) {
        out.Clear();
        return false;
    }
    out.Reset(int(width), int(height));
    for (auto asked = asked_captures_.begin(); asked != asked_captures_.end(); ++asked) {
        if (asked->rect == rect) {
            // Moved out before the erase destroys the entry. An answer serves one capture only: it
            // leaves the list even if it turns out to be unusable, because its reply can be
            // collected just once. The pixels themselves stay in asked_segment_.
            const AskedCapture taken = std::move(*asked);
            asked_captures_.erase(asked);
            // Waits for the reply if it has not come yet; until then the segment may not hold the
            // pixels.
            if (Answered(taken.sequence) &&
                CopyRows(*taken.image, int(width), int(height), out, 0, 0)) {
                return true;
            }
            break;  // captured afresh below
        }
    }
    return CaptureOnScreen(rect, width, height,
                           x_.ScreenSizeCovering(rect.left + width, rect.top + height), out, true);
}

// Grabs the part of the rectangle that lies on the screen and puts it where it belongs in `out`,
// which already has the full size. With left -10 and width 100, x0 is 0 and x1 is 90, so 90
// columns are grabbed and placed from column 10 on.
bool X11ScreenPixels::CaptureOnScreen(Rect rect, int64_t width, int64_t height, Size screen,
                                      Image& out, bool mayReread) {
    const int x0 = std::max(rect.left, 0);
    const int y0 = std::max(rect.top, 0);
    const int x1 = std::min<int64_t>(int64_t(rect.left) + width, screen.width);
    const int y1 = std::min<int64_t>(int64_t(rect.top) + height, screen.height);
    const bool whole =
        x0 == rect.left && y0 == rect.top && x1 == rect.left + width && y1 == rect.top + height;
    if (!whole) {
        out.Fill(0);  // parts off the screen are black
    }
    // A rectangle wholly off the screen is a success with a black picture, and the server is not
    // asked.
    if (x1 <= x0 || y1 <= y0) {
        return true;
    }
    // The server refuses the whole request when any part of it lies outside the root window, so
    // the clipping is only as good as the screen size it used.
    if (!Grab(x0, y0, x1 - x0, y1 - y0, out, x0 - rect.left, y0 - rect.top)) {
        // The screen may have shrunk since its size was read: read it and try once more.
        const Size now = mayReread ? x_.RereadScreenSize() : screen;
        // The retry passes false, so it happens once at most: the second time `now` is `screen`
        // and the failure stands. The retry clips anew and blackens what has fallen off the
        // smaller screen.
        if (now.width != screen.width || now.height != screen.height) {
            return CaptureOnScreen(rect, width, height, now, out, false);
        }
        out.Fill(0);
        return false;
    }
    return true;
}

// A failed shared-memory grab does not by itself turn shared memory off; this one capture goes the
// plain way and the next tries again.
bool X11ScreenPixels::Grab(int x, int y, int width, int height, Image& out, int dx, int dy) {
    if (use_shm_ && GrabShm(x, y, width, height, out, dx, dy)) {
        return true;
    }
    return GrabPlain(x, y, width, height, out, dx, dy);
}

// Makes buffer.image a header of exactly this size over a segment large enough for it. A segment
// that is big enough is kept when the size changes, so it only ever grows. The old pixels are not
// cleared. On false the buffer may have been emptied, and shared memory given up altogether.
bool X11ScreenPixels::PrepareShm(ShmBuffer& buffer, int width, int height) {
    Display* d = x_.display();
    // A frame someone still shows stays as it is: the next capture goes to a fresh segment.
    if (buffer.segment && buffer.segment.use_count() > 1) {
        buffer.Release();
    }
    if (buffer.image && buffer.image->width == width && buffer.image->height == height) {
        return true;
    }
    buffer.image.reset();
    Visual* visual = DefaultVisual(d, x_.screen());
    const unsigned depth = unsigned(DefaultDepth(d, x_.screen()));
    // A header first to learn the row size the server will use, then a segment that fits.
    XShmSegmentInfo probe{};
    // Made without data, so no pixel memory is involved; the header serves only for its
    // bytes_per_line, which may include padding.
    BorrowedXImagePtr header(XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &probe,
                                             unsigned(width), unsigned(height)));
    if (!header) {
        return false;
    }
    const std::size_t need = std::size_t(header->bytes_per_line) * std::size_t(height);
    header.reset();
    if (!buffer.segment || buffer.segment->size() < need) {
        buffer.Release();
        buffer.segment = ShmSegment::Create(d, need);
        if (!buffer.segment) {
            GiveUpShm("the X server could not share memory with this program");
            return false;
        }
    }
    buffer.image.reset(XShmCreateImage(d, visual, depth, ZPixmap, buffer.segment->data(),
                                       buffer.segment->info(), unsigned(width), unsigned(height)));
    return buffer.image != nullptr;
}

bool X11ScreenPixels::GetShm(ShmBuffer& buffer, int x, int y) {
    Display* d = x_.display();
    XErrorTrap trap(d);
    if (!XShmGetImage(d, x_.root(), buffer.image.get(), x, y, AllPlanes) || trap.FailedSoFar()) {
        return false;
    }
    // Readers step through the segment by these two numbers, so the rows they describe must fit
    // inside it.
    return buffer.image->bytes_per_line > 0 &&
           std::size_t(buffer.image->bytes_per_line) * std::size_t(buffer.image->height) <=
               buffer.segment->size();
}

// Uses a buffer of its own, so that copying some other rectangle never overwrites the frame shown
// from view_shm_.
bool X11ScreenPixels::GrabShm(int x, int y, int width, int height, Image& out, int dx, int dy) {
    return PrepareShm(copy_shm_, width, height) && GetShm(copy_shm_, x, y) &&
           CopyRows(*copy_shm_.image, width, height, out, dx, dy);
}

// Captures without copying: `out` points at the segment and shares its ownership. Whenever that is
// not possible it falls back to Capture, and `out` then holds its own copy, which RecaptureRows
// will refuse to refresh.
bool X11ScreenPixels::CaptureInPlace(Rect rect, Image& out) {
    // A new frame: what was asked for the last one is of no use, and the second segment's whole
    // capture may show another window's place.
    DropAsked();
    back_shm_.whole.reset();
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    const Size screen = x_.ScreenSizeCovering(rect.left + width, rect.top + height);
    // Only a rectangle wholly on the screen, captured in the Image's own layout, can be shown
    // where the server wrote it; anything else is copied.
    const bool shown = use_shm_ && format_.IsNative() && rect.left >= 0 && rect.top >= 0 &&
                       width > 0 && height > 0 && rect.left + width <= screen.width &&
                       rect.top + height <= screen.height;
    if (!shown) {
        return Capture(rect, out);
    }
    // Done before PrepareShm, which would otherwise count `out` as someone still showing the
    // segment and make a new one for every frame.
    out.Clear();  // lets go of the previous frame if it showed it
    view_shm_.whole.reset();
    // The format is checked again on the captured image, since format_ was only derived from the
    // visual.
    if (!PrepareShm(view_shm_, int(width), int(height)) ||
        !GetShm(view_shm_, rect.left, rect.top) || !FormatOf(*view_shm_.image).IsNative()) {
        return Capture(rect, out);
    }
    view_shm_.whole = rect;
    out.Show(view_shm_.segment, reinterpret_cast<uint8_t*>(view_shm_.segment->data()), int(width),
             int(height), std::size_t(view_shm_.image->bytes_per_line));
    return true;
}

// Tells whether `out` is the frame last written to view_shm_, at this size, and nobody else shows
// it. The count of 2 is the buffer's own reference and the one in `out`; a third holder would see
// its picture change if the rows were rewritten.
bool X11ScreenPixels::ShowsView(const Image& out, int64_t width, int64_t height) const {
    // Anyone else showing the segment keeps the frame they were given.
    return use_shm_ && view_shm_.image && view_shm_.segment && view_shm_.segment.use_count() == 2 &&
           out.Borrowed() &&
           out.Row(0) == reinterpret_cast<const uint8_t*>(view_shm_.segment->data()) &&
           out.Width() == width && out.Height() == height && view_shm_.image->width == width &&
           view_shm_.image->height == height;
}

// Brings rows `top` to `bottom`, both included and counted from the top of `rect`, up to date in a
// frame that CaptureInPlace gave out. Rows that Prefetch asked for are taken by swapping the two
// buffers; otherwise the server writes the band straight into the shown segment. False means the
// frame was not refreshed.
bool X11ScreenPixels::RecaptureRows(Rect rect, int32_t top, int32_t bottom, Image& out) {
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    if (asked_rows_ && asked_rows_->rect == rect && asked_rows_->top == top &&
        asked_rows_->bottom == bottom) {
        const unsigned int sequence = asked_rows_->sequence;
        // Cleared before the reply is collected, so that DropAskedRows below does not discard a
        // reply already taken.
        asked_rows_.reset();
        if (Answered(sequence) && ShowsView(out, width, height) && back_shm_.image &&
            back_shm_.segment.use_count() == 1 && back_shm_.image->width == width &&
            back_shm_.image->height == height &&
            back_shm_.image->bytes_per_line == view_shm_.image->bytes_per_line) {
            // With the reply in, the back segment holds a complete frame: either all of it was
            // asked for, or only the band over an earlier complete one.
            back_shm_.whole = rect;
            // The old frame goes to the back together with its `whole` mark, so the next Prefetch
            // need only ask for the band. `out` still points at the old segment until Show moves
            // it, and that also frees the old one for writing.
            std::swap(view_shm_, back_shm_);
            out.Show(view_shm_.segment, reinterpret_cast<uint8_t*>(view_shm_.segment->data()),
                     int(width), int(height), std::size_t(view_shm_.image->bytes_per_line));
            return true;
        }
    }
    DropAskedRows();
    if (!ShowsView(out, width, height) || top < 0 || top > bottom || bottom >= height ||
        rect.left < 0 || rect.top < 0) {
        return false;
    }
    const Size screen = x_.ScreenSizeCovering(rect.left + width, rect.top + height);
    if (rect.left + width > screen.width || rect.top + height > screen.height) {
        return false;
    }
    // A header over the rows' place in the segment: rows of the same width have the same size,
    // so the server's rows land where the whole capture put them.
    Display* d = x_.display();
    // Xlib tells the server where to write by the distance of the band's data from the start of
    // the segment: with 3200 bytes a row and `top` 10, the band starts at byte 32000.
    const std::size_t row_bytes = std::size_t(view_shm_.image->bytes_per_line);
    BorrowedXImagePtr band(
        XShmCreateImage(d, DefaultVisual(d, x_.screen()), unsigned(DefaultDepth(d, x_.screen())),
                        ZPixmap, view_shm_.segment->data() + row_bytes * std::size_t(top),
                        view_shm_.segment->info(), unsigned(width), unsigned(bottom - top + 1)));
    if (!band || std::size_t(band->bytes_per_line) != row_bytes) {
        return false;
    }
    XErrorTrap trap(d);
    return XShmGetImage(d, x_.root(), band.get(), rect.left, rect.top + top, AllPlanes) &&
           !trap.FailedSoFar();
}

// Sends the requests for the next step without waiting, so the server can work while the caller
// does something else. RecaptureRows and Capture collect the answers, and only for exactly the
// same rectangle and rows. `out` is the frame now shown; it is not touched.
void X11ScreenPixels::Prefetch(Rect rect, int32_t top, int32_t bottom, const Image& out,
                               std::span<const Rect> also) {
    // Dropped requests may still be carried out, but the server handles them before any sent from
    // here on, so they cannot overwrite newer pixels in the same segment.
    DropAsked();
    if (!use_shm_ || xcb_ == nullptr) {
        return;
    }
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    const Size screen = x_.ScreenSize();
    if (ShowsView(out, width, height) && top >= 0 && top <= bottom && bottom < height &&
        rect.left >= 0 && rect.top >= 0 && rect.left + width <= screen.width &&
        rect.top + height <= screen.height) {
        // PrepareShm must come first: when it gives up shared memory it empties view_shm_ too,
        // whose image is read next. The rows must be equally long because the two segments are to
        // change places under one Image.
        if (PrepareShm(back_shm_, int(width), int(height)) &&
            back_shm_.image->bytes_per_line == view_shm_.image->bytes_per_line) {
            // A segment without a whole frame of this rectangle gets one first: the rows the
            // reader looks at change, and the rest must still be the window's.
            const bool whole = !back_shm_.whole || !(*back_shm_.whole == rect);
            back_shm_.whole.reset();  // until the reply says the server wrote it
            // For a height of 600 and rows 100 to 119, the first request takes all 600 rows from
            // row 0; later ones take 20 rows from row 100, written 100 rows into the segment.
            const int32_t first = whole ? 0 : top;
            const int32_t rows = whole ? int32_t(height) : bottom - top + 1;
            const std::size_t row_bytes = std::size_t(back_shm_.image->bytes_per_line);
            const xcb_shm_get_image_cookie_t cookie = xcb_shm_get_image(
                xcb_, xcb_drawable_t(x_.root()), int16_t(rect.left), int16_t(rect.top + first),
                uint16_t(width), uint16_t(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                xcb_shm_seg_t(back_shm_.segment->info()->shmseg),
                uint32_t(row_bytes * std::size_t(first)));
            asked_rows_ = AskedRows{cookie.sequence, rect, top, bottom};
        }
    }
    PrefetchCaptures(also);
    // Nothing here waits for a reply, so without the flush the requests could sit in the output
    // buffer and the head start would be lost.
    xcb_flush(xcb_);
}

// Places all captures in one segment, then sends the requests. It takes two passes because the
// segment's size is known only after the last rectangle, and it cannot be replaced once requests
// name it. The list must be empty on entry, which DropAsked in Prefetch sees to.
void X11ScreenPixels::PrefetchCaptures(std::span<const Rect> rects) {
    Display* d = x_.display();
    Visual* visual = DefaultVisual(d, x_.screen());
    const unsigned depth = unsigned(DefaultDepth(d, x_.screen()));
    const Size screen = x_.ScreenSize();
    // Headers first, to learn each capture's size and so the segment's.
    std::size_t need = 0;
    for (const Rect rect : rects) {
        const int64_t width = int64_t(rect.right) - rect.left + 1;
        const int64_t height = int64_t(rect.bottom) - rect.top + 1;
        // Only what lies wholly on the screen: Capture makes the rest black itself.
        if (!CaptureSizeAllowed(rect) || rect.left < 0 || rect.top < 0 ||
            rect.left + width > screen.width || rect.top + height > screen.height) {
            continue;
        }
        XShmSegmentInfo probe{};
        BorrowedXImagePtr header(XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &probe,
                                                 unsigned(width), unsigned(height)));
        if (!header) {
            continue;
        }
        constexpr std::size_t kAlign = 64;
        // Rounds the start up to a multiple of 64: when 1000 bytes are taken, the next capture
        // starts at 1024.
        need = (need + kAlign - 1) / kAlign * kAlign;
        const std::size_t offset = need;
        need += std::size_t(header->bytes_per_line) * std::size_t(height);
        // The sequence stays 0 until the second loop has sent the request.
        asked_captures_.push_back({0, rect, offset, std::move(header)});
    }
    if (asked_captures_.empty()) {
        return;
    }
    if (!asked_segment_ || asked_segment_->size() < need) {
        asked_segment_ = ShmSegment::Create(d, need);
        if (!asked_segment_) {
            // Entries that were never sent must not stay, or Capture would wait for a reply to a
            // request that does not exist.
            asked_captures_.clear();
            return;
        }
    }
    for (AskedCapture& asked : asked_captures_) {
        // The header was made without data and is now pointed at its place, for CopyRows to read
        // from. The server learns the same place from the segment id and offset in the request,
        // not from the header.
        asked.image->data = asked_segment_->data() + asked.offset;
        asked.sequence =
            xcb_shm_get_image(xcb_, xcb_drawable_t(x_.root()), int16_t(asked.rect.left),
                              int16_t(asked.rect.top), uint16_t(asked.image->width),
                              uint16_t(asked.image->height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              xcb_shm_seg_t(asked_segment_->info()->shmseg), uint32_t(asked.offset))
                .sequence;
    }
}

// Waits for the reply to a request sent ahead; the server has written the pixels by the time it
// replies. Errors come back here through `error` and not through Xlib's handler, so no XErrorTrap
// is needed. Each sequence may be asked about once.
bool X11ScreenPixels::Answered(unsigned int sequence) {
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply =
        xcb_shm_get_image_reply(xcb_, xcb_shm_get_image_cookie_t{sequence}, &error);
    const bool ok = reply != nullptr && error == nullptr;
    std::free(reply);
    std::free(error);
    return ok;
}

// Tells xcb to throw the reply away when it comes; otherwise it would be kept for a caller who
// never asks.
void X11ScreenPixels::DropAskedRows() {
    if (asked_rows_) {
        xcb_discard_reply(xcb_, asked_rows_->sequence);
        asked_rows_.reset();
    }
}

void X11ScreenPixels::DropAsked() {
    DropAskedRows();
    for (const AskedCapture& asked : asked_captures_) {
        xcb_discard_reply(xcb_, asked.sequence);
    }
    asked_captures_.clear();
}

// The way that works without shared memory: the pixels travel over the connection into an image of
// their own, which is freed on return.
bool X11ScreenPixels::GrabPlain(int x, int y, int width, int height, Image& out, int dx, int dy) {
    XErrorTrap trap(x_.display());
    XImagePtr image(XGetImage(x_.display(), x_.root(), x, y, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap));
    if (!image || trap.FailedSoFar()) {
        return false;
    }
    return CopyRows(*image, width, height, out, dx, dy);
}

std::optional<Colour> X11ScreenPixels::Pixel(Point p) {
    // The size needed is one more than the coordinate, as pixel 1919 needs a width of 1920; the
    // addition is done in 64 bits so the largest coordinate does not overflow.
    const Size screen = x_.ScreenSizeCovering(int64_t(p.x) + 1, int64_t(p.y) + 1);
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) {
        return std::nullopt;
    }
    XErrorTrap trap(x_.display());
    XImagePtr image(XGetImage(x_.display(), x_.root(), p.x, p.y, 1, 1, AllPlanes, ZPixmap));
    // Going through a one-pixel Image gives the colour the same conversion as a capture.
    Image one(1, 1);
    if (!image || trap.FailedSoFar() || !CopyRows(*image, 1, 1, one, 0, 0)) {
        return std::nullopt;
    }
    return one.At(0, 0);
}

ColourPrecision X11ScreenPixels::Precision() {
    return format_.Precision();
}

}  // namespace zibbo::x11
