/*
 * Asks the platform's window system and mouse about other programs and keeps no state, so an
 * answer holds only for the moment of the call. The candidate test filters top-level windows one
 * by one, and the collector keeps those that pass in the order the system listed them. The browser
 * test goes by class name first and searches child titles only for a frame class that several apps
 * share. The ancestor walk leads from a window found inside another one to the top-level window,
 * which can then be compared with the game window.
 */
#include "screen/window_finder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/platform.h"

namespace zibbo {
namespace {

// Class names of windows that are never the game window, whatever their size.
constexpr std::array<std::string_view, 40> kExcludedClasses = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};
// Matched as part of the title and with exact case, so a longer title that contains these words is
// excluded too.
constexpr std::string_view kExcludedTitle = "Microsoft Store";

// Browsers that reset their zoom on Control + "0": the Windows class names, then the WM_CLASS
// class names of the X11 builds.
constexpr std::array<std::string_view, 11> kBrowserClasses = {
    "IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass", "Chromium", "Google-chrome", "firefox",
    "Firefox", "Microsoft-edge",     "Brave-browser",      "Vivaldi",  "Opera",
};
// Edge's frame class is shared with other store apps; only a child titled for Edge marks it.
constexpr std::string_view kEdgeFrameClass = "ApplicationFrameWindow";

// Titles and class names are cut to the lengths the platform's own calls would return.
constexpr std::size_t kTitleChars = 249;
constexpr std::size_t kClassChars = 99;
constexpr std::size_t kChildTitleChars = 16767;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Folds case byte by byte. The cast to unsigned char is needed because std::tolower has undefined
// behaviour for negative values other than EOF, which a plain char above 127 can become.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    // For an empty text std::search returns the end even when the part is empty. The first test
    // makes an empty part match there too, as it does in Contains.
    return part.empty() || it != text.end();
}

// The limit counts bytes. Whatever lies beyond it is invisible to the substring tests that follow.
std::string Cut(std::string text, std::size_t chars) {
    if (text.size() > chars) {
        text.resize(chars);
    }
    return text;
}

}  // namespace

bool IsPrimaryButtonDown() {
    Input& input = Platform().InputDevice();
    return input.IsButtonDown(input.ButtonsSwapped() ? MouseButton::kRight : MouseButton::kLeft);
}

bool IsCandidateWindow(WindowId window) {
    WindowSystem& windows = Platform().Windows();
    if (!windows.IsVisible(window) || windows.IsMinimized(window)) {
        return false;
    }
    const std::string title = Cut(windows.Title(window), kTitleChars);
    if (title.empty()) {
        return false;
    }
    const std::string className = Cut(windows.ClassName(window), kClassChars);
    // A partial match is enough: "tooltips_class" also rules out "tooltips_class32". A short entry
    // such as "Button" therefore excludes any class name that contains it, which matters when
    // adding to the list.
    for (std::string_view excluded : kExcludedClasses) {
        if (Contains(className, excluded)) {
            return false;
        }
    }
    if (Contains(title, kExcludedTitle)) {
        return false;
    }
    const std::optional<Rect> rect = windows.OuterRect(window);
    // A window without a rectangle is no candidate. Both bounds are strict: 451 x 401 passes, 450
    // x 401 does not.
    return rect && rect->Width() > 450 && rect->Height() > 400;
}

// Entries already in the vector stay, so the returned count can be smaller than its size.
int CollectCandidateWindows(std::vector<WindowId>& out) {
    int count = 0;
    for (WindowId window : Platform().Windows().TopLevelWindows()) {
        if (IsCandidateWindow(window)) {
            out.push_back(window);
            ++count;
        }
    }
    return count;
}

// With an empty `mustContain` the first titled descendant that escapes `mustNotContain` wins. An
// empty string counts as contained in every title, so one in `mustNotContain` rejects them all.
// Returns kNoWindow when nothing fits.
WindowId FindChildWindowByTitle(WindowId parent, const std::vector<std::string>& mustContain,
                                const std::vector<std::string>& mustNotContain,
                                bool caseSensitive) {
    WindowSystem& windows = Platform().Windows();
    auto has = [caseSensitive](std::string_view text, std::string_view part) {
        return caseSensitive ? Contains(text, part) : ContainsIgnoringCase(text, part);
    };
    for (WindowId child : windows.Descendants(parent)) {
        const std::string title = Cut(windows.Title(child), kChildTitleChars);
        if (title.empty()) {
            continue;
        }
        bool ok = std::all_of(mustContain.begin(), mustContain.end(),
                              [&](const std::string& s) { return has(title, s); }) &&
                  std::none_of(mustNotContain.begin(), mustNotContain.end(),
                               [&](const std::string& s) { return has(title, s); });
        if (ok) {
            return child;
        }
    }
    return kNoWindow;
}

WindowId TopLevelAncestor(WindowId window) {
    if (window == kNoWindow) {
        return kNoWindow;
    }
    WindowSystem& windows = Platform().Windows();
    const WindowId desktop = windows.DesktopWindow();
    // A parent chain is short; the bound only guards against a backend that reports a cycle.
    for (int depth = 0; depth < 1000; ++depth) {
        const WindowId parent = windows.Parent(window);
        // The desktop counts as no parent. Without that test the climb could end at the desktop,
        // and windows of different programs would share one ancestor.
        if (parent == kNoWindow || parent == desktop) {
            return window;
        }
        window = parent;
    }
    return window;
}

// With the outer rectangle's corner at (200, 100), the point (30, 40) becomes (230, 140). When the
// window has no rectangle a default one is used and no failure is reported.
Point WindowPointToScreen(WindowId window, int32_t x, int32_t y) {
    const Rect rect = Platform().Windows().OuterRect(window).value_or(Rect{});
    return {x + rect.left, y + rect.top};
}

bool IsBrowserWindow(WindowId window) {
    const std::string className = Cut(Platform().Windows().ClassName(window), kClassChars);
    for (std::string_view browser : kBrowserClasses) {
        if (Contains(className, browser)) {
            return true;
        }
    }
    // The class test comes first so that the walk through all descendants is made only for windows
    // of the shared frame class.
    return Contains(className, kEdgeFrameClass) &&
           FindChildWindowByTitle(window, {"Microsoft Edge"}, {}, false) != kNoWindow;
}

}  // namespace zibbo
