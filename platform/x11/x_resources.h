#pragma once

// Owners for the X resources the backend holds, so that every early return releases them.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace zibbo::x11 {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

/// A buffer that Xlib allocated and the caller frees with XFree (property data, query results).
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) {
            XFree(p);
        }
    }
};
template <typename T>
using XFreePtr = std::unique_ptr<T, XFreeDeleter>;

/// An image whose pixel data Xlib owns (XGetImage).
struct XImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePtr = std::unique_ptr<XImage, XImageDestroyer>;

/// An image header over memory someone else owns (a shared-memory segment): the data pointer is
/// cleared first so that XDestroyImage frees only the header.
struct BorrowedXImageDestroyer {
    void operator()(XImage* image) const {
        image->data = nullptr;
        XDestroyImage(image);
    }
};
using BorrowedXImagePtr = std::unique_ptr<XImage, BorrowedXImageDestroyer>;

}  // namespace zibbo::x11
