#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace zibbo {

/// Opaque handle of a window on the desktop; 0 is "no window". On X11 it is the client window
/// (the one carrying WM_CLASS), never the window manager's frame.
using WindowId = uint64_t;
constexpr WindowId kNoWindow = 0;

/// What the game locator needs to know about other programs' windows. Every query on a window
/// that has vanished answers as for "no such window" (false, empty, nullopt); none throws.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    /// Top-level application windows in z order, topmost first. Shell windows (desktop, docks,
    /// panels, menus, tooltips, notifications) are left out.
    virtual std::vector<WindowId> TopLevelWindows() = 0;

    /// The root (desktop) window; it is never a top-level application window.
    virtual WindowId DesktopWindow() = 0;

    virtual bool IsWindow(WindowId w) = 0;
    /// Mapped and viewable.
    virtual bool IsVisible(WindowId w) = 0;
    /// Iconified (minimised).
    virtual bool IsMinimized(WindowId w) = 0;
    /// UTF-8 title; empty when none or when the window is gone.
    virtual std::string Title(WindowId w) = 0;
    /// Class name (on X11 the class part of WM_CLASS).
    virtual std::string ClassName(WindowId w) = 0;

    /// Outer rectangle in screen coordinates, title bar and borders included, with
    /// right = left + width and bottom = top + height (the Win32 GetWindowRect convention).
    virtual std::optional<Rect> OuterRect(WindowId w) = 0;

    /// The window that has the keyboard focus (the active window), or kNoWindow.
    virtual WindowId Foreground() = 0;

    /// The top-level application window that shows the screen pixel at `screen`, or kNoWindow.
    virtual WindowId WindowFromPoint(Point screen) = 0;

    /// Parent of a window below the top level; kNoWindow for a top-level window or the root.
    virtual WindowId Parent(WindowId w) = 0;

    /// Every descendant of the window (depth first), for title searches.
    virtual std::vector<WindowId> Descendants(WindowId w) = 0;

    /// Says that `w` (the game window) is asked after at every step: a backend may then keep its
    /// answers about it (IsWindow, IsVisible, IsMinimized, OuterRect) for as long as the window
    /// system reports no change to it, instead of asking again. One window at a time; kNoWindow
    /// stops. The answers stay the same as without it.
    virtual void WatchWindow(WindowId /*w*/) {}
};

}  // namespace zibbo
