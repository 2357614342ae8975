#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/window_system.h"
#include "platform/x11/window_watch.h"
#include "platform/x11/x_connection.h"

namespace zibbo::x11 {

/// Other programs' windows as the window manager presents them (EWMH properties), with the
/// window tree itself as the fallback when no window manager publishes them.
class X11WindowSystem final : public WindowSystem {
  public:
    explicit X11WindowSystem(const XConnection& x) : x_(x), watch_(x.display()) {}

    std::vector<WindowId> TopLevelWindows() override;
    WindowId DesktopWindow() override { return x_.root(); }
    bool IsWindow(WindowId w) override;
    bool IsVisible(WindowId w) override;
    bool IsMinimized(WindowId w) override;
    std::string Title(WindowId w) override;
    std::string ClassName(WindowId w) override;
    std::optional<Rect> OuterRect(WindowId w) override;
    WindowId Foreground() override;
    WindowId WindowFromPoint(Point screen) override;
    WindowId Parent(WindowId w) override;
    std::vector<WindowId> Descendants(WindowId w) override;
    void WatchWindow(WindowId w) override;

  private:
    Display* dpy() const { return x_.display(); }
    std::optional<XWindowAttributes> Attributes(Window w) const;
    /// Children bottom to top, or nullopt when the window is gone.
    std::optional<std::vector<Window>> Children(Window w, Window* parent = nullptr) const;
    bool IsShellWindow(Window w) const;
    bool HasWmState(Window w) const;
    bool HasClass(Window w) const;
    /// The client inside a direct child of the root (itself, or the window the manager framed),
    /// or None.
    Window ClientOf(Window root_child) const;
    /// The top-level client that contains `w`, or None.
    Window TopLevelClientOf(Window w) const;
    /// Whether `w` is a window X11 knows, answered without an error reaching the caller.
    bool Exists(WindowId w);
    /// The server's answers, without the watch.
    bool ReadMinimized(Window w) const;
    std::optional<Rect> ReadOuterRect(Window w) const;

    /// The map state (IsViewable, IsUnmapped, ...) of a window, nullopt when it is gone; kept
    /// for the watched window.
    std::optional<int> MapState(WindowId w);

    const XConnection& x_;
    WindowWatch watch_;
};

}  // namespace zibbo::x11
