#pragma once

// Qt on the private X display of a display test, and the test's own look at the windows through
// a second connection, as the window manager and other programs see them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/qt/ui/screen_scaling.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zibbo::testing {

/// A QApplication on the display that tools/with-xvfb.sh set, never the offscreen platform,
/// scaled by the screen's DPI as the program's is.
inline std::unique_ptr<QApplication> MakeX11App() {
    qputenv("QT_QPA_PLATFORM", "xcb");
    UseScreenScaling();
    static int argc = 1;
    static char name[] = "zibbo-x11-test";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return app;
}

/// Runs Qt's events and polls `done` for up to `ms` milliseconds.
inline bool Until(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) {
            return true;
        }
        QThread::msleep(5);
    }
    return done();
}

/// The test's own connection.
class XView {
  public:
    XView() : d_(XOpenDisplay(nullptr)) {}
    ~XView() {
        if (d_ != nullptr) {
            XCloseDisplay(d_);
        }
    }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;
    Display* display() const { return d_; }

    std::vector<long> Longs(Window w, const char* property, Atom type) const {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        XSync(d_, False);
        if (XGetWindowProperty(d_, w, XInternAtom(d_, property, False), 0, 64, False, type, &actual,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            if (format == 32) {
                const long* items = reinterpret_cast<const long*>(data);
                out.assign(items, items + count);
            }
            XFree(data);
        }
        return out;
    }

    bool HasState(Window w, const char* state) const {
        const Atom wanted = XInternAtom(d_, state, False);
        for (long atom : Longs(w, "_NET_WM_STATE", XA_ATOM)) {
            if (static_cast<Atom>(atom) == wanted) {
                return true;
            }
        }
        return false;
    }

    /// The size of the window with the window manager's frame (its _NET_FRAME_EXTENTS).
    std::optional<std::pair<int, int>> OuterSize(Window w) const {
        XWindowAttributes attributes{};
        XSync(d_, False);
        if (XGetWindowAttributes(d_, w, &attributes) == 0) {
            return std::nullopt;
        }
        const auto extents = Longs(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() != 4) {
            return std::nullopt;
        }
        return std::pair{attributes.width + int(extents[0] + extents[1]),
                         attributes.height + int(extents[2] + extents[3])};
    }

    /// The size of the window itself, without the window manager's frame, in screen pixels.
    std::optional<std::pair<int, int>> InnerSize(Window w) const {
        XWindowAttributes attributes{};
        XSync(d_, False);
        if (XGetWindowAttributes(d_, w, &attributes) == 0) {
            return std::nullopt;
        }
        return std::pair{attributes.width, attributes.height};
    }

    /// Sets the root window's resources, as xrdb would (Xft.dpi and friends).
    void SetResources(const std::string& text) {
        XChangeProperty(d_, DefaultRootWindow(d_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        XSync(d_, False);
    }

  private:
    Display* d_;
};

}  // namespace zibbo::testing
