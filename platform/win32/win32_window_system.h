#pragma once

#include "platform/window_system.h"

namespace zibbo::win32 {

/// Other programs' windows through the Win32 window manager. A WindowId is the HWND's value.
/// Top-level windows come as EnumWindows delivers them (z order, topmost first), hidden and
/// shell windows included: the game locator's own filter (visibility, size, class names) is the
/// one that decides, as on Windows it always has. Titles and class names come as UTF-8.
class Win32WindowSystem final : public WindowSystem {
  public:
    std::vector<WindowId> TopLevelWindows() override;
    WindowId DesktopWindow() override;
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
};

}  // namespace zibbo::win32
