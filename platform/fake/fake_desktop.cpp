/*
 * Simulates a desktop in memory: windows with pictures, mouse and keyboard input, screen captures
 * and a clock. The windows live in windows_ under their ids, while z_order_ lists the top-level
 * ones from front to back. Captures paint that list from the back and point lookups search it from
 * the front, so both agree on what is on top. Input calls update the state first and then pass
 * through Record, which logs the event and runs the handler. Sleep advances the simulated time
 * without waiting and gives a hook the chance to change the scene.
 */
#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zibbo {
namespace {

// Half-open intersection of two screen areas given as [left, right) x [top, bottom).
Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Areas that don't meet become empty instead of negative: [0, 10) and [20, 30) first give left
    // 20 and right 10, then right is set to 20.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

// The right and bottom edges are outside, so two windows that touch never both claim a pixel.
bool Contains(Rect r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

FakeDesktop::FakeDesktop(Size screen) : screen_(screen) {}

// ---- Set-up ----

WindowId FakeDesktop::AddWindow(const std::string& title, const std::string& class_name, Rect outer,
                                Colour fill) {
    const WindowId id = next_id_++;
    Window& w = windows_[id];
    w.title = title;
    w.class_name = class_name;
    w.outer = outer;
    w.fill = fill;
    w.pixels.Reset(outer.Width(), outer.Height(), fill);
    // A new window starts in front of the others, but foreground_ doesn't change; that takes
    // Activate.
    z_order_.insert(z_order_.begin(), id);
    return id;
}

WindowId FakeDesktop::AddChild(WindowId parent, const std::string& title,
                               const std::string& class_name) {
    // Looked up first, so an unknown parent throws before an id is used or an entry made. The
    // child is not put in z_order_: it is reached through its parent and is never drawn or hit by
    // itself.
    Window& p = Get(parent);
    const WindowId id = next_id_++;
    p.children.push_back(id);
    Window& w = windows_[id];
    w.title = title;
    w.class_name = class_name;
    w.parent = parent;
    return id;
}

// Removes the window with its whole subtree, children first, so no remaining window names a
// missing parent. An unknown id is ignored.
void FakeDesktop::Destroy(WindowId id) {
    Window* w = Find(id);
    if (!w) {
        return;
    }
    // Copy: destroying a child edits this list.
    const std::vector<WindowId> children = w->children;
    for (WindowId c : children) {
        Destroy(c);
    }
    if (Window* parent = Find(w->parent)) {
        std::erase(parent->children, id);
    }
    std::erase(z_order_, id);
    // No other window takes over the foreground.
    if (foreground_ == id) {
        foreground_ = kNoWindow;
    }
    // Last, because `w` points into this entry and is still needed for the parent above.
    windows_.erase(id);
}

void FakeDesktop::SetTitle(WindowId w, const std::string& title) {
    Get(w).title = title;
}

void FakeDesktop::SetClassName(WindowId w, const std::string& class_name) {
    Get(w).class_name = class_name;
}

void FakeDesktop::SetOuterRect(WindowId id, Rect outer) {
    Window& w = Get(id);
    // Compared before the old area is overwritten. A plain move keeps the picture; a new size
    // discards what was painted and starts again with the fill colour.
    const bool resized = outer.Width() != w.outer.Width() || outer.Height() != w.outer.Height();
    w.outer = outer;
    if (resized) {
        w.pixels.Reset(outer.Width(), outer.Height(), w.fill);
    }
}

void FakeDesktop::SetVisible(WindowId w, bool visible) {
    Get(w).visible = visible;
}

void FakeDesktop::SetMinimized(WindowId w, bool minimized) {
    Get(w).minimized = minimized;
}

void FakeDesktop::SetShellWindow(WindowId w, bool shell) {
    Get(w).shell = shell;
}

void FakeDesktop::Raise(WindowId w) {
    // Children and unknown ids are not in the list and must not enter it, as the drawing code
    // treats every entry as a top-level window.
    if (std::find(z_order_.begin(), z_order_.end(), w) == z_order_.end()) {
        return;
    }
    std::erase(z_order_, w);
    z_order_.insert(z_order_.begin(), w);
}

void FakeDesktop::Lower(WindowId w) {
    if (std::find(z_order_.begin(), z_order_.end(), w) == z_order_.end()) {
        return;
    }
    std::erase(z_order_, w);
    z_order_.push_back(w);
}

// foreground_ is set even for an id that Raise ignores, so a child can become the foreground
// window.
void FakeDesktop::Activate(WindowId w) {
    Raise(w);
    foreground_ = w;
}

// Gives the live picture that Capture and Pixel read, so changes show at once. Throws for an
// unknown id.
Image& FakeDesktop::WindowImage(WindowId w) {
    return Get(w).pixels;
}

// Parts outside the window's picture are skipped: with at.x = -2, source columns 0 and 1 are
// dropped and column 2 lands at 0.
void FakeDesktop::Paint(WindowId id, Point at, const Image& picture) {
    Image& dst = Get(id).pixels;
    for (int y = 0; y < picture.Height(); ++y) {
        const int dy = at.y + y;
        if (dy < 0 || dy >= dst.Height()) {
            continue;
        }
        for (int x = 0; x < picture.Width(); ++x) {
            const int dx = at.x + x;
            if (dx >= 0 && dx < dst.Width()) {
                dst.Set(dx, dy, picture.At(x, y));
            }
        }
    }
}

// Here right and bottom are included, unlike in the half-open window areas: {0, 0, 1, 1} fills
// four pixels.
void FakeDesktop::FillRect(WindowId id, Rect r, Colour c) {
    Image& dst = Get(id).pixels;
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, dst.Height() - 1); ++y) {
        for (int x = std::max(r.left, 0); x <= std::min(r.right, dst.Width() - 1); ++x) {
            dst.Set(x, y, c);
        }
    }
}

// ---- WindowSystem ----

std::vector<WindowId> FakeDesktop::TopLevelWindows() {
    // Front to back, without shell windows; hidden and minimized ones are included.
    std::vector<WindowId> out;
    for (WindowId id : z_order_) {
        if (!Get(id).shell) {
            out.push_back(id);
        }
    }
    return out;
}

bool FakeDesktop::IsWindow(WindowId w) {
    return w == kRootWindow || Find(w) != nullptr;
}

bool FakeDesktop::IsVisible(WindowId id) {
    if (id == kRootWindow) {
        return true;
    }
    // A window is visible only if it and all its ancestors are. An unknown id skips the loop and
    // gives false. Being minimized plays no part here.
    for (Window* w = Find(id); w; w = Find(w->parent)) {
        if (!w->visible) {
            return false;
        }
        if (w->parent == kNoWindow) {
            return true;
        }
    }
    return false;
}

bool FakeDesktop::IsMinimized(WindowId id) {
    const Window* w = Find(id);
    return w && w->minimized;
}

std::string FakeDesktop::Title(WindowId id) {
    const Window* w = Find(id);
    return w ? w->title : std::string();
}

std::string FakeDesktop::ClassName(WindowId id) {
    const Window* w = Find(id);
    return w ? w->class_name : std::string();
}

std::optional<Rect> FakeDesktop::OuterRect(WindowId id) {
    if (id == kRootWindow) {
        return Rect{0, 0, screen_.width, screen_.height};
    }
    const Window* w = Find(id);
    if (!w) {
        return std::nullopt;
    }
    if (w->parent != kNoWindow) {
        // Children take their parent's place; they have no area of their own here.
        WindowId top = id;
        // The lookups can't give null, because Destroy removes children before their parent.
        while (Find(top)->parent != kNoWindow) {
            top = Find(top)->parent;
        }
        return Find(top)->outer;
    }
    return w->outer;
}

WindowId FakeDesktop::Foreground() {
    // Guards against an id given to Activate that has no window.
    return Find(foreground_) ? foreground_ : kNoWindow;
}

WindowId FakeDesktop::WindowFromPoint(Point p) {
    if (!Contains(Rect{0, 0, screen_.width, screen_.height}, p)) {
        return kNoWindow;
    }
    // The first shown window containing the point is the topmost. Shell windows count here, though
    // TopLevelWindows leaves them out.
    for (WindowId id : z_order_) {
        const Window& w = Get(id);
        if (Shown(w) && Contains(w.outer, p)) {
            return id;
        }
    }
    return kNoWindow;
}

WindowId FakeDesktop::Parent(WindowId id) {
    const Window* w = Find(id);
    return w ? w->parent : kNoWindow;
}

// Parents come before their children, and the window itself is not listed. For the root, every
// top-level window is included, shell windows too.
std::vector<WindowId> FakeDesktop::Descendants(WindowId id) {
    std::vector<WindowId> out;
    if (id == kRootWindow) {
        for (WindowId top : z_order_) {
            out.push_back(top);
            AppendDescendants(Get(top), out);
        }
    } else if (const Window* w = Find(id)) {
        AppendDescendants(*w, out);
    }
    return out;
}

void FakeDesktop::AppendDescendants(const Window& w, std::vector<WindowId>& out) {
    for (WindowId c : w.children) {
        out.push_back(c);
        AppendDescendants(Get(c), out);
    }
}

// ---- ScreenPixels ----

bool FakeDesktop::RecaptureRows(Rect rect, int32_t top, int32_t bottom, Image& out) {
    // `rect` includes its right and bottom edges, hence the + 1. The 64-bit sums can't overflow
    // for extreme coordinates.
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    // Unlike Capture, this needs `rect` wholly on the screen and `out` already of its size. The
    // capture goes to rows_, so `out` stays untouched on any failure. The earlier tests also end
    // the call before Capture counts it.
    if (out.Width() != width || out.Height() != height || top < 0 || top > bottom ||
        bottom >= height || rect.left < 0 || rect.top < 0 || rect.right >= screen_.width ||
        rect.bottom >= screen_.height ||
        !Capture({rect.left, rect.top + top, rect.right, rect.top + bottom}, rows_)) {
        return false;
    }
    const std::size_t bytes = std::size_t(width) * Image::kBytesPerPixel;
    for (int y = 0; y < rows_.Height(); ++y) {
        // Rows are relative to `rect`: with rect.top = 100, top = 5 and bottom = 7, screen rows
        // 105 to 107 replace rows 5 to 7 of `out`.
        std::memcpy(out.Row(top + y), rows_.Row(y), bytes);
    }
    return true;
}

bool FakeDesktop::Capture(Rect rect, Image& out) {
    // Counted before any test, so refused and failed captures count as well.
    ++capture_count_;
    // Must precede the int subtractions below, which rely on an acceptable size.
    if (!CaptureSizeAllowed(rect)) {
        out.Clear();
        return false;
    }
    const int width = rect.right - rect.left + 1;
    const int height = rect.bottom - rect.top + 1;
    out.Reset(width, height, 0);
    // With capture_fails_ set, `out` keeps the requested size and is black, whereas a refused size
    // clears it.
    if (out.Empty() || capture_fails_) {
        return !out.Empty() && !capture_fails_;
    }
    // The capture as a half-open screen area, cut to the screen; the rest stays black.
    const Rect area{rect.left, rect.top, rect.left + width, rect.top + height};
    const Rect on_screen = Intersect(area, Rect{0, 0, screen_.width, screen_.height});
    // Subtracting rect.left and rect.top turns screen positions into image positions: for
    // rect.left = -10, screen column 0 is image column 10.
    out.FillRect(on_screen.left - rect.left, on_screen.top - rect.top, on_screen.right - rect.left,
                 on_screen.bottom - rect.top, desktop_colour_);
    // Bottom to top, so upper windows overwrite lower ones.
    for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
        const Window& w = Get(*it);
        if (!Shown(w)) {
            continue;
        }
        const Rect part = Intersect(w.outer, on_screen);
        for (int y = part.top; y < part.bottom; ++y) {
            const int wy = y - w.outer.top;
            int x = part.left;
            // Row copy of the part the window's picture covers; the window's colour beyond it.
            if (wy < w.pixels.Height()) {
                // The picture may be smaller than the window, so the copy ends at whichever edge
                // comes first.
                const int end = std::min(part.right, w.outer.left + w.pixels.Width());
                if (end > x) {
                    std::memcpy(out.Row(y - rect.top) + std::size_t(x - rect.left) * 4,
                                w.pixels.Row(wy) + std::size_t(x - w.outer.left) * 4,
                                std::size_t(end - x) * 4);
                    x = end;
                }
            }
            // Starts where the copy stopped. It is empty if the picture covered the row, and spans
            // the whole part if the row lies below the picture.
            out.FillRect(x - rect.left, y - rect.top, part.right - rect.left, y - rect.top + 1,
                         w.fill);
        }
    }
    return true;
}

// Agrees with Capture for points on the screen, but gives no value outside it, where Capture gives
// black. It doesn't raise the capture count.
std::optional<Colour> FakeDesktop::Pixel(Point p) {
    if (!Contains(Rect{0, 0, screen_.width, screen_.height}, p) || capture_fails_) {
        return std::nullopt;
    }
    const WindowId id = WindowFromPoint(p);
    if (id == kNoWindow) {
        return desktop_colour_;
    }
    const Window& w = Get(id);
    const int wx = p.x - w.outer.left;
    const int wy = p.y - w.outer.top;
    if (wx < w.pixels.Width() && wy < w.pixels.Height()) {
        return w.pixels.At(wx, wy);
    }
    return w.fill;
}

// ---- Input ----

void FakeDesktop::MoveMouse(Point screen) {
    // Held on the screen, so later lookups at the cursor use a position that exists.
    cursor_ = Clamp(screen);
    FakeEvent e;
    e.kind = FakeEvent::Kind::kMove;
    Record(e);
}

void FakeDesktop::MouseButtonEvent(MouseButton button, bool down) {
    // Set before Record, so a handler that asks IsButtonDown already sees the new state.
    synthetic_buttons_[Index(button)] = down;
    // Only a press activates. This happens before Record, so the handler finds the window already
    // in front.
    if (down && click_activates_) {
        const WindowId under = WindowFromPoint(cursor_);
        if (under != kNoWindow) {
            Activate(under);
        }
    }
    FakeEvent e;
    e.kind = down ? FakeEvent::Kind::kButtonDown : FakeEvent::Kind::kButtonUp;
    e.button = button;
    Record(e);
}

void FakeDesktop::KeyEvent(Key key, bool down) {
    // Control is the one key whose state is kept; other keys are only logged.
    if (key == Key::kControl) {
        synthetic_control_ = down;
    }
    FakeEvent e;
    e.kind = down ? FakeEvent::Kind::kKeyDown : FakeEvent::Kind::kKeyUp;
    e.key = key;
    Record(e);
}

bool FakeDesktop::IsButtonDown(MouseButton button) {
    // The user's and the simulated buttons are kept apart, so a simulated release doesn't hide a
    // button the user still holds.
    return user_buttons_[Index(button)] || synthetic_buttons_[Index(button)];
}

void FakeDesktop::Record(FakeEvent event) {
    event.cursor = cursor_;
    event.time = now_;
    event.window = WindowFromPoint(cursor_);
    // Logged before the handler runs, so the handler finds its own event last in the list. It may
    // cause further input and re-enter Record; `event` is a separate copy, so growth of events_
    // doesn't affect it.
    events_.push_back(event);
    if (input_handler_) {
        // A copy, so a handler that replaces itself stays alive while it runs.
        InputHandler handler = input_handler_;
        handler(*this, event);
    }
}

// ---- Clock ----

void FakeDesktop::Sleep(uint32_t ms) {
    now_ += ms;  // wraps like the real tick count
    slept_ += ms;
    // A Sleep called from within the hook still advances the time but doesn't run the hook again,
    // which would otherwise recurse without end.
    if (sleep_hook_ && !in_sleep_hook_) {
        in_sleep_hook_ = true;
        // Copied so that the hook may replace itself while running.
        SleepHook hook = sleep_hook_;
        hook(*this);
        in_sleep_hook_ = false;
    }
}

// ---- Helpers ----

Point FakeDesktop::Clamp(Point p) const {
    // Positions run to size - 1: on a screen 1920 wide, x = 5000 becomes 1919. The inner max keeps
    // the upper limit at 0 or more for an empty screen, as std::clamp requires limits in order.
    return {std::clamp(p.x, 0, std::max(screen_.width - 1, 0)),
            std::clamp(p.y, 0, std::max(screen_.height - 1, 0))};
}

// For queries that must cope with ids of windows already gone; the pointer is null for those.
FakeDesktop::Window* FakeDesktop::Find(WindowId w) {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

// For calls where the window must exist: a wrong id throws instead of being ignored.
FakeDesktop::Window& FakeDesktop::Get(WindowId w) {
    Window* found = Find(w);
    if (!found) {
        throw std::out_of_range("FakeDesktop: no window " + std::to_string(w));
    }
    return *found;
}

}  // namespace zibbo
