#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_event.h"
#include "platform/platform.h"

namespace zibbo {

/// A virtual desktop for tests: a complete Backend whose windows, pixels, pointer and clock are
/// plain data that a test sets up and inspects. Nothing here touches the real display.
///
/// Coordinates are screen pixels unless said otherwise; a window's pixels are in window
/// coordinates, offsets from the top-left corner of its outer rectangle. Outer rectangles follow
/// the WindowSystem convention (right = left + width), so a window covers the screen pixels
/// left <= x < right, top <= y < bottom.
///
/// Top-level windows are painted in z order; child windows exist for parent/child and title
/// queries only and paint nothing. Time is virtual: Sleep() advances it at once.
///
/// Input follows the real desktops: a button down on a window raises it and makes it the
/// foreground window (switch off with SetClickActivates(false)), and a synthetic button or key
/// counts as held from its down event to its up event.
class FakeDesktop final : public Backend,
                          private WindowSystem,
                          private ScreenPixels,
                          private Input,
                          private Clock {
  public:
    using InputHandler = std::function<void(FakeDesktop&, const FakeEvent&)>;
    using SleepHook = std::function<void(FakeDesktop&)>;

    static constexpr WindowId kRootWindow = 1;
    static constexpr Colour kDefaultWindowColour = 0xFFFFFF;

    explicit FakeDesktop(Size screen = {1920, 1080});

    // Backend
    WindowSystem& Windows() override { return *this; }
    ScreenPixels& Screen() override { return *this; }
    Input& InputDevice() override { return *this; }
    Clock& Time() override { return *this; }

    // ---- Setting up the desktop ----

    void SetScreenSize(Size size) { screen_ = size; }
    void SetDesktopColour(Colour c) { desktop_colour_ = c; }
    void SetDpi(int dpi) { dpi_ = dpi; }

    /// A visible top-level window placed on top of the z order, its pixels filled with `fill`.
    /// It does not become the foreground window by itself (see Activate).
    WindowId AddWindow(const std::string& title, const std::string& class_name, Rect outer,
                       Colour fill = kDefaultWindowColour);
    /// A child window (any depth) for title searches; it paints nothing.
    WindowId AddChild(WindowId parent, const std::string& title,
                      const std::string& class_name = {});
    /// Destroys the window and its descendants; later queries answer "no such window".
    void Destroy(WindowId w);

    void SetTitle(WindowId w, const std::string& title);
    void SetClassName(WindowId w, const std::string& class_name);
    /// Moves or resizes. A new size resets the pixels to the window's fill colour.
    void SetOuterRect(WindowId w, Rect outer);
    void SetVisible(WindowId w, bool visible);
    void SetMinimized(WindowId w, bool minimized);
    /// A shell window (dock, panel, desktop, tooltip ...): painted and found under the pointer,
    /// but left out of TopLevelWindows().
    void SetShellWindow(WindowId w, bool shell);

    /// Z order of top-level windows.
    void Raise(WindowId w);
    void Lower(WindowId w);
    void SetForeground(WindowId w) { foreground_ = w; }
    /// Raise and make foreground, as a click or a task switch does.
    void Activate(WindowId w);

    /// The window's pixels, width x height of its outer rectangle, in window coordinates. Throws
    /// std::out_of_range for an unknown window (a fault in the test, not in the code under test).
    Image& WindowImage(WindowId w);
    /// Copies `picture` into the window's pixels with its top-left corner at `at` (window
    /// coordinates), clipped to the window.
    void Paint(WindowId w, Point at, const Image& picture);
    /// Fills the inclusive rectangle (window coordinates), clipped to the window.
    void FillRect(WindowId w, Rect inclusive, Colour c);

    // ---- The user's side of the pointer and keyboard (not recorded as events) ----

    void SetCursorPos(Point screen) { cursor_ = Clamp(screen); }
    void SetUserButtonDown(MouseButton b, bool down) { user_buttons_[Index(b)] = down; }
    void SetButtonsSwapped(bool swapped) { swapped_ = swapped; }
    void SetUserControlDown(bool down) { user_control_ = down; }
    void SetClickActivates(bool on) { click_activates_ = on; }

    // ---- What the code under test did ----

    const std::vector<FakeEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    /// Called after every synthetic event has been applied and recorded (a game model repaints
    /// the window here). Replaces any earlier handler; an empty function removes it.
    void OnInput(InputHandler handler) { input_handler_ = std::move(handler); }
    /// Called at every Sleep() once the clock has advanced (a message pump stand-in). A Sleep()
    /// made from inside the hook advances the clock without calling the hook again.
    void OnSleep(SleepHook hook) { sleep_hook_ = std::move(hook); }

    /// Makes every capture fail (black picture, false) until switched off.
    void SetCaptureFails(bool fails) { capture_fails_ = fails; }
    int CaptureCount() const { return capture_count_; }

    /// Sets the virtual tick count (to test wrap-around, for instance).
    void SetTickCount(uint32_t ms) { now_ = ms; }
    /// Total virtual milliseconds slept so far.
    uint64_t SleptMs() const { return slept_; }

    // ---- The capabilities, reachable directly as well as through Backend ----

    // WindowSystem
    std::vector<WindowId> TopLevelWindows() override;
    WindowId DesktopWindow() override { return kRootWindow; }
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

    // ScreenPixels
    bool Capture(Rect rect, Image& out) override;
    /// Captures the rows as Capture does, and copies them into `out`.
    bool RecaptureRows(Rect rect, int32_t top, int32_t bottom, Image& out) override;
    std::optional<Colour> Pixel(Point screen) override;
    Size ScreenSize() override { return screen_; }
    int Dpi() override { return dpi_; }

    // Input
    void MoveMouse(Point screen) override;
    void MouseButtonEvent(MouseButton button, bool down) override;
    void KeyEvent(Key key, bool down) override;
    Point CursorPos() override { return cursor_; }
    bool IsButtonDown(MouseButton button) override;
    bool ButtonsSwapped() override { return swapped_; }
    bool IsControlDown() override { return user_control_ || synthetic_control_; }

    // Clock
    uint32_t TickCount() override { return now_; }
    void Sleep(uint32_t ms) override;

  private:
    struct Window {
        std::string title;
        std::string class_name;
        Rect outer;
        Colour fill = kDefaultWindowColour;
        bool visible = true;
        bool minimized = false;
        bool shell = false;
        WindowId parent = kNoWindow;
        std::vector<WindowId> children;
        Image pixels;
    };

    static int Index(MouseButton b) { return static_cast<int>(b); }
    Point Clamp(Point p) const;
    Window* Find(WindowId w);
    Window& Get(WindowId w);
    bool Shown(const Window& w) const { return w.visible && !w.minimized; }
    void Record(FakeEvent event);
    void AppendDescendants(const Window& w, std::vector<WindowId>& out);

    Size screen_;
    Colour desktop_colour_ = 0;
    int dpi_ = 96;
    std::map<WindowId, Window> windows_;
    std::vector<WindowId> z_order_;  // top-level windows, topmost first
    WindowId next_id_ = 0x1000;
    WindowId foreground_ = kNoWindow;

    Point cursor_;
    bool user_buttons_[3] = {false, false, false};
    bool synthetic_buttons_[3] = {false, false, false};
    bool swapped_ = false;
    bool user_control_ = false;
    bool synthetic_control_ = false;
    bool click_activates_ = true;

    std::vector<FakeEvent> events_;
    InputHandler input_handler_;
    SleepHook sleep_hook_;
    bool in_sleep_hook_ = false;

    bool capture_fails_ = false;
    int capture_count_ = 0;
    Image rows_;  // RecaptureRows' capture, kept so that each call reuses its storage
    uint32_t now_ = 0;
    uint64_t slept_ = 0;
};

}  // namespace zibbo
