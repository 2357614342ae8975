#pragma once

// The test's own side of the private X display: plain Xlib windows with known titles, classes,
// places and pixels, made on a connection of their own, as another program would.

#include <gtest/gtest.h>  // before Xlib, whose None and Bool macros break it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/geometry.h"

// Window specs are written with designated initializers naming only what a test cares about;
// GCC would warn about every member left at its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zibbo::testing {

/// Polls `done` (syncing the display first) for up to `timeout_ms`.
inline bool WaitFor(Display* d, const std::function<bool()>& done, int timeout_ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        XSync(d, False);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(d, False);
    return done();
}

struct WindowSpec {
    std::string title;                 // _NET_WM_NAME (UTF-8) and WM_NAME
    bool latin1_wm_name_only = false;  // set WM_NAME (Latin-1 bytes of `title`) and nothing else
    std::string instance = "zibbotest";
    std::string class_name = "ZibboTest";
    int x = 100;
    int y = 100;
    int width = 300;
    int height = 200;
    Colour colour = 0x808080;  // 0x00BBGGRR
    bool pattern = false;      // pixel (x, y) of the client shows PatternColour(x, y)
    std::string type;          // e.g. "_NET_WM_WINDOW_TYPE_DOCK"
    long event_mask = ExposureMask;
};

/// The known picture of a pattern window: every pixel different from its neighbours.
inline Colour PatternColour(int x, int y) {
    return MakeColour(uint8_t(x * 3 + y), uint8_t(y * 5 + 17), uint8_t((x ^ y) + 99));
}

class TestDesktop {
  public:
    TestDesktop() : d_(XOpenDisplay(nullptr)) {}
    ~TestDesktop() {
        if (d_) {
            for (Window w : windows_) {
                XDestroyWindow(d_, w);
            }
            for (Pixmap p : pixmaps_) {
                XFreePixmap(d_, p);
            }
            // The next connection may get the same window ids; the window manager must have
            // let go of these first, or it dresses the new windows in the old ones' sizes.
            WaitFor(d_, [&] { return !AnyManaged(created_); });
            XCloseDisplay(d_);
        }
    }
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    Display* display() const { return d_; }
    Window root() const { return DefaultRootWindow(d_); }
    Atom Intern(const char* name) { return XInternAtom(d_, name, False); }

    /// Creates, names, paints and maps a top-level window and waits until the window manager
    /// manages it (WM_STATE set and frame extents published).
    Window Create(const WindowSpec& s) {
        Window w = CreateUnmapped(s);
        Map(w);
        return w;
    }

    Window CreateUnmapped(const WindowSpec& s) {
        const int screen = DefaultScreen(d_);
        XSetWindowAttributes attrs{};
        attrs.background_pixel = Pixel(s.colour);
        attrs.event_mask = s.event_mask;
        Window w = XCreateWindow(d_, root(), s.x, s.y, unsigned(s.width), unsigned(s.height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWEventMask, &attrs);
        windows_.push_back(w);
        created_.push_back(w);
        // Asking for the place as the user's choice keeps the window manager from moving it.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = s.x;
        hints.y = s.y;
        hints.width = s.width;
        hints.height = s.height;
        XSetWMNormalHints(d_, w, &hints);
        XClassHint cls{const_cast<char*>(s.instance.c_str()),
                       const_cast<char*>(s.class_name.c_str())};
        XSetClassHint(d_, w, &cls);
        if (s.latin1_wm_name_only) {
            XChangeProperty(d_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(s.title.data()),
                            int(s.title.size()));
        } else if (!s.title.empty()) {
            XChangeProperty(d_, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(s.title.data()),
                            int(s.title.size()));
            XStoreName(d_, w, "fallback name");
        }
        if (!s.type.empty()) {
            Atom type = Intern(s.type.c_str());
            XChangeProperty(d_, w, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&type), 1);
        }
        if (s.pattern) {
            SetPattern(w, s.width, s.height);
        }
        (void)screen;
        return w;
    }

    void Map(Window w) {
        const auto managed = [&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable &&
                   HasProperty(w, Intern("WM_STATE")) &&
                   HasProperty(w, Intern("_NET_FRAME_EXTENTS"));
        };
        // openbox advertises itself a moment before it handles map requests, and drops the
        // ones that come in between; ask again until it takes the window.
        bool ok = false;
        for (int attempt = 0; attempt < 10 && !ok; ++attempt) {
            XMapWindow(d_, w);
            ok = WaitFor(d_, managed, 500);
        }
        ASSERT_TRUE(ok) << "the window manager did not take the window";
        XClearWindow(d_, w);
        XSync(d_, False);
    }

    /// Maps a window on a display without a window manager, where it shows at once.
    void MapBare(Window w) {
        XMapWindow(d_, w);
        ASSERT_TRUE(WaitFor(d_, [&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
        }));
        XClearWindow(d_, w);
        XSync(d_, False);
    }

    /// A child window inside `parent`, with a WM_NAME.
    Window CreateChild(Window parent, const std::string& name, int x, int y, int w, int h) {
        Window c = XCreateSimpleWindow(d_, parent, x, y, unsigned(w), unsigned(h), 0, 0, 0);
        XStoreName(d_, c, name.c_str());
        XMapWindow(d_, c);
        XSync(d_, False);
        return c;
    }

    void Destroy(Window w) {
        XDestroyWindow(d_, w);
        std::erase(windows_, w);
        XSync(d_, False);
    }

    /// Asks the window manager to activate (raise and focus) the window, as a pager does, and
    /// waits until it reports the window active. A request that comes while it is still busy
    /// with a window it has just mapped may be dropped, so it is repeated.
    void Activate(Window w) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = Intern("_NET_ACTIVE_WINDOW");
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2;  // source: a pager
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            if (WaitFor(
                    d_, [&] { return ActiveWindow() == w; }, 500)) {
                return;
            }
        }
        ADD_FAILURE() << "the window manager did not activate the window";
    }

    Window ActiveWindow() {
        Atom type = None;
        int format = 0;
        unsigned long n = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        Window active = None;
        if (XGetWindowProperty(d_, root(), Intern("_NET_ACTIVE_WINDOW"), 0, 1, False, XA_WINDOW,
                               &type, &format, &n, &after, &data) == Success &&
            data && n == 1) {
            active = Window(*reinterpret_cast<const unsigned long*>(data));
        }
        if (data) {
            XFree(data);
        }
        return active;
    }

    /// Whether the window manager still lists any of `windows` as its clients.
    bool AnyManaged(const std::vector<Window>& windows) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, root(), Intern("_NET_CLIENT_LIST"), 0, 4096, False, XA_WINDOW,
                               &type, &format, &n, &after, &data) != Success ||
            !data) {
            return false;
        }
        const auto* clients = reinterpret_cast<const unsigned long*>(data);
        bool any = false;
        for (unsigned long i = 0; i < n; ++i) {
            any = any || std::find(windows.begin(), windows.end(), clients[i]) != windows.end();
        }
        XFree(data);
        return any;
    }

    bool HasProperty(Window w, Atom name) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(d_, w, name, 0, 16, False, AnyPropertyType, &type,
                                              &format, &n, &after, &data);
        if (data) {
            XFree(data);
        }
        return status == Success && type != None;
    }

    /// The client area's top-left corner in screen coordinates, as the server says.
    Point ClientOrigin(Window w) {
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(d_, w, root(), 0, 0, &x, &y, &child);
        return {x, y};
    }

    /// The pixel value that shows colour `c` on this screen's visual, as a program drawing on it
    /// computes it: each 8-bit channel cut to the bits its mask holds (or widened to them by
    /// repeating its top bits).
    unsigned long Pixel(Colour c) const {
        const Visual* v = DefaultVisual(d_, DefaultScreen(d_));
        auto channel = [](uint8_t value, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask >> shift & 1)) {
                ++shift;
            }
            int bits = 0;
            while (mask >> (shift + bits) & 1) {
                ++bits;
            }
            unsigned long out = bits >= 8 ? (unsigned long)(value) << (bits - 8) |
                                                (unsigned long)(value) >> (16 - bits)
                                          : (unsigned long)(value) >> (8 - bits);
            return (out << shift) & mask;
        };
        return channel(RedOf(c), v->red_mask) | channel(GreenOf(c), v->green_mask) |
               channel(BlueOf(c), v->blue_mask);
    }

    /// Sets the pattern as the background of `w` (XClearWindow shows it).
    void SetPattern(Window w, int width, int height) {
        const int screen = DefaultScreen(d_);
        Pixmap pm = XCreatePixmap(d_, w, unsigned(width), unsigned(height),
                                  unsigned(DefaultDepth(d_, screen)));
        pixmaps_.push_back(pm);
        XImage* img =
            XCreateImage(d_, DefaultVisual(d_, screen), unsigned(DefaultDepth(d_, screen)), ZPixmap,
                         0, nullptr, unsigned(width), unsigned(height), 32, 0);
        std::vector<char> data(std::size_t(img->bytes_per_line) * std::size_t(height));
        img->data = data.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                XPutPixel(img, x, y, Pixel(PatternColour(x, y)));
            }
        }
        GC gc = XCreateGC(d_, pm, 0, nullptr);
        XPutImage(d_, pm, gc, img, 0, 0, 0, 0, unsigned(width), unsigned(height));
        XFreeGC(d_, gc);
        img->data = nullptr;  // the vector owns the pixels
        XDestroyImage(img);
        XSetWindowBackgroundPixmap(d_, w, pm);
    }

  private:
    Display* d_;
    std::vector<Window> windows_;  // still to destroy
    std::vector<Window> created_;  // every top-level window this connection made
    std::vector<Pixmap> pixmaps_;
};

}  // namespace zibbo::testing
