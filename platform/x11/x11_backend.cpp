/*
 * Decides whether an X display can serve as the desktop and, if so, builds the backend on one
 * connection to it. OpenX11Backend goes from cheap to costly: the environment, the connection,
 * XTest, the pixel layout, then a trial capture. A failure before the trial capture returns a text
 * for the user and no backend, while trouble with shared memory leaves a working backend and only
 * a notice.
 */
#include "platform/x11/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11/monotonic_clock.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen_pixels.h"
#include "platform/x11/x11_window_system.h"
#include "platform/x11/x_connection.h"

namespace zibbo {
namespace {

class X11Backend final : public Backend {
  public:
    // Takes over the connection; the window, screen and input parts all work through x_ and open
    // none of their own.
    X11Backend(x11::DisplayPtr display, bool use_shm)
        : x_(std::move(display)), windows_(x_), screen_(x_, use_shm), input_(x_, clock_) {}

    WindowSystem& Windows() override { return windows_; }
    ScreenPixels& Screen() override { return screen_; }
    Input& InputDevice() override { return input_; }
    Clock& Time() override { return clock_; }

    x11::X11ScreenPixels& Pixels() { return screen_; }
    Display* XDisplay() const { return x_.display(); }

  private:
    // The order of these members matters: x_ and clock_ come before the parts that keep references
    // to them. Destruction runs backwards, so screen_ can still ask the server to detach its
    // shared segments before the connection goes.
    x11::XConnection x_;
    x11::MonotonicClock clock_;
    x11::X11WindowSystem windows_;
    x11::X11ScreenPixels screen_;
    x11::X11Input input_;
};

const char* VisualClassName(int c) {
    switch (c) {
        case StaticGray:
            return "StaticGray";
        case GrayScale:
            return "GrayScale";
        case StaticColor:
            return "StaticColor";
        case PseudoColor:
            return "PseudoColor";
        case TrueColor:
            return "TrueColor";
        case DirectColor:
            return "DirectColor";
    }
    return "unknown";
}

// Empty when captures of the root window can be read: a TrueColor visual whose pixels convert
// by their channel masks (16, 24 and 30 bits).
std::string VisualProblem(Display* d) {
    const int screen = DefaultScreen(d);
    const Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    const x11::PixelFormat format = x11::ScreenFormat(d, screen);
    std::string problem = format.Problem();
    if (visual->c_class == TrueColor && problem.empty()) {
        return {};
    }
    // The visual's class outranks any trouble with the masks as the reason shown: a PseudoColor
    // screen of depth 8 reads "depth 8 with a PseudoColor visual".
    if (visual->c_class != TrueColor) {
        problem = std::string("a ") + VisualClassName(visual->c_class) + " visual";
    }
    return "The X screen runs at depth " + std::to_string(depth) + " with " + problem +
           "; only TrueColor screens of 15 to 32 bits can be read. Run the X server at depth 24.";
}

}  // namespace

X11SessionCheck CheckX11Session(const char* session_type, const char* wayland_display,
                                const char* display) {
    X11SessionCheck check;
    // Either sign is enough, and an empty variable counts as unset: type "x11" with
    // WAYLAND_DISPLAY "wayland-0" is Wayland, type "x11" with "" is not.
    check.wayland = (session_type && std::strcmp(session_type, "wayland") == 0) ||
                    (wayland_display && *wayland_display);
    const bool has_display = display && *display;
    if (check.wayland && !has_display) {
        check.error =
            "This is a Wayland session without an X display (DISPLAY is not set). Reading and "
            "clicking the browser needs X11: enable XWayland in the desktop's settings, or log "
            "out and choose an X11 (Xorg) session at the login screen, then start again.";
        return check;
    }
    if (!has_display) {
        check.error =
            "No X display: DISPLAY is not set. Start the program from a desktop running "
            "an X11 session.";
        return check;
    }
    // With DISPLAY ":0" in a Wayland session error stays empty, so opening goes on, and the hint
    // is kept for when no game is found.
    if (check.wayland) {
        check.no_game_hint =
            "This is a Wayland session: only browsers running under XWayland can be seen and "
            "clicked. Start Chromium with --ozone-platform=x11 (Google Chrome likewise), or "
            "Firefox with MOZ_ENABLE_WAYLAND=0, then open the game again.";
    }
    return check;
}

X11SessionCheck CheckX11Session() {
    return CheckX11Session(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"),
                           std::getenv("DISPLAY"));
}

std::string X11SessionProblem() {
    return CheckX11Session().error;
}

unsigned long X11RequestsSent(Backend& backend) {
    auto* x = dynamic_cast<X11Backend*>(&backend);
    // Xlib numbers requests from 1 and NextRequest gives the number the next one will get, so 41
    // means 40 were sent. The pointer cast yields null for another kind of backend instead of
    // throwing.
    return x ? NextRequest(x->XDisplay()) - 1 : 0;
}

X11OpenResult OpenX11Backend(const X11Options& options) {
    X11OpenResult result;
    // A display named by the caller skips the environment check, so DISPLAY may be unset, and
    // no_game_hint stays empty even under Wayland.
    if (options.display_name.empty()) {
        X11SessionCheck session = CheckX11Session();
        result.error = std::move(session.error);
        result.no_game_hint = std::move(session.no_game_hint);
        if (!result.error.empty()) {
            return result;
        }
    }
    // Null makes XOpenDisplay fall back to DISPLAY, and XDisplayName resolves it the same way, so
    // the error names the display that was tried.
    const char* name = options.display_name.empty() ? nullptr : options.display_name.c_str();
    x11::DisplayPtr display(XOpenDisplay(name));
    if (!display) {
        result.error = std::string("Cannot open the X display \"") + XDisplayName(name) +
                       "\": is the X server running, and may this user connect to it?";
        return result;
    }
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    // The call demands these four outputs, but only whether the extension exists matters here.
    if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor)) {
        result.error =
            "The X server has no XTest extension, so the mouse clicks cannot be sent. Enable "
            "XTest in the X server (it is on by default in Xorg).";
        return result;
    }
    result.error = VisualProblem(display.get());
    if (!result.error.empty()) {
        return result;
    }
    // The display moves into the backend here, so the checks that use display.get() have to come
    // before.
    auto backend = std::make_unique<X11Backend>(std::move(display), options.use_shm);
    // Reads one pixel as a trial and may switch shared memory off, so shm and notice are taken
    // afterwards, and before the backend is moved into the result.
    backend->Pixels().CheckShm();
    result.shm = backend->Pixels().UsingShm();
    result.notice = backend->Pixels().ShmNotice();
    result.backend = std::move(backend);
    return result;
}

}  // namespace zibbo
