#include "platform/x11/x11_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/x11/x_error_trap.h"

namespace zibbo::x11 {
namespace {

// Resource ids are 29 bits wide; anything larger cannot name a window and would be truncated
// on the wire into some other window's id.
constexpr WindowId kMaxXid = 0x1FFFFFFF;

constexpr int kIconicState = 3;  // ICCCM WM_STATE value of an iconified window

// WM_NAME in the ISO Latin-1 encoding of the STRING type, as UTF-8.
std::string Latin1ToUtf8(const unsigned char* s, unsigned long n) {
    std::string out;
    out.reserve(n);
    for (unsigned long i = 0; i < n && s[i] != 0; ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

bool X11WindowSystem::Exists(WindowId w) {
    return w != kNoWindow && w <= kMaxXid && MapState(w).has_value();
}

std::optional<int> X11WindowSystem::MapState(WindowId w) {
    if (auto kept = watch_.MapState(Window(w))) {
        return *kept;
    }
    const auto a = Attributes(Window(w));
    const std::optional<int> state = a ? std::optional<int>(a->map_state) : std::nullopt;
    watch_.KeepMapState(Window(w), state);
    return state;
}

void X11WindowSystem::WatchWindow(WindowId w) {
    watch_.Watch(w <= kMaxXid ? Window(w) : None, x_.root());
}

std::optional<XWindowAttributes> X11WindowSystem::Attributes(Window w) const {
    XErrorTrap trap(dpy());
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy(), w, &a) || trap.FailedSoFar()) {
        return std::nullopt;
    }
    return a;
}

std::optional<std::vector<Window>> X11WindowSystem::Children(Window w, Window* parent) const {
    XErrorTrap trap(dpy());
    Window root = None;
    Window up = None;
    Window* raw = nullptr;
    unsigned int n = 0;
    const Status ok = XQueryTree(dpy(), w, &root, &up, &raw, &n);
    XFreePtr<Window> children(raw);
    if (!ok || trap.FailedSoFar()) {
        return std::nullopt;
    }
    if (parent) {
        *parent = up;
    }
    return std::vector<Window>(raw, raw + (raw ? n : 0));
}

bool X11WindowSystem::HasWmState(Window w) const {
    return x_.GetProperty(w, x_.atoms().wm_state, x_.atoms().wm_state, 32, 2).has_value();
}

bool X11WindowSystem::HasClass(Window w) const {
    return x_.GetProperty(w, XA_WM_CLASS, XA_STRING, 8, 1).has_value();
}

bool X11WindowSystem::IsShellWindow(Window w) const {
    const Atoms& a = x_.atoms();
    const Atom shell[] = {a.net_wm_window_type_desktop,   a.net_wm_window_type_dock,
                          a.net_wm_window_type_toolbar,   a.net_wm_window_type_menu,
                          a.net_wm_window_type_splash,    a.net_wm_window_type_notification,
                          a.net_wm_window_type_tooltip,   a.net_wm_window_type_dropdown_menu,
                          a.net_wm_window_type_popup_menu};
    for (unsigned long type : x_.GetLongs(w, a.net_wm_window_type, XA_ATOM)) {
        if (std::find(std::begin(shell), std::end(shell), Atom(type)) != std::end(shell)) {
            return true;
        }
    }
    return false;
}

Window X11WindowSystem::ClientOf(Window top) const {
    // The client is the window that carries WM_STATE (set by the window manager on the windows
    // it manages) or, with no manager, the one that carries WM_CLASS; depth first, the frame
    // first, as xprop and xwininfo search.
    if (HasWmState(top) || HasClass(top)) {
        return top;
    }
    auto children = Children(top);
    if (!children) {
        return None;
    }
    for (auto it = children->rbegin(); it != children->rend(); ++it) {
        if (Window found = ClientOf(*it)) {
            return found;
        }
    }
    return None;
}

Window X11WindowSystem::TopLevelClientOf(Window w) const {
    // Walk up to the direct child of the root, then down to its client.
    Window current = w;
    for (int depth = 0; depth < 64; ++depth) {
        Window parent = None;
        if (!Children(current, &parent)) {
            return None;
        }
        if (parent == x_.root() || parent == None) {
            return current == x_.root() ? None : ClientOf(current);
        }
        current = parent;
    }
    return None;
}

std::vector<WindowId> X11WindowSystem::TopLevelWindows() {
    std::vector<unsigned long> stack =
        x_.GetLongs(x_.root(), x_.atoms().net_client_list_stacking, XA_WINDOW);
    if (stack.empty()) {
        // No EWMH window manager: the root's children, each mapped to its client.
        if (auto children = Children(x_.root())) {
            for (Window child : *children) {
                if (Window client = ClientOf(child)) {
                    stack.push_back(client);
                }
            }
        }
    }
    // Both lists run bottom to top.
    std::vector<WindowId> out;
    out.reserve(stack.size());
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it != None && !IsShellWindow(Window(*it))) {
            out.push_back(*it);
        }
    }
    return out;
}

bool X11WindowSystem::IsWindow(WindowId w) {
    return Exists(w);
}

bool X11WindowSystem::IsVisible(WindowId w) {
    if (w == kNoWindow || w > kMaxXid) {
        return false;
    }
    return MapState(w) == IsViewable;
}

bool X11WindowSystem::IsMinimized(WindowId w) {
    if (w == kNoWindow || w > kMaxXid) {
        return false;
    }
    if (auto kept = watch_.Minimised(Window(w))) {
        return *kept;
    }
    const bool minimised = ReadMinimized(Window(w));
    watch_.KeepMinimised(Window(w), minimised);
    return minimised;
}

bool X11WindowSystem::ReadMinimized(Window w) const {
    const Atoms& a = x_.atoms();
    if (auto state = x_.GetProperty(w, a.wm_state, a.wm_state, 32, 2)) {
        if (state->count >= 1 && state->Long(0) == kIconicState) {
            return true;
        }
    }
    for (unsigned long s : x_.GetLongs(w, a.net_wm_state, XA_ATOM)) {
        if (s == a.net_wm_state_hidden) {
            return true;
        }
    }
    return false;
}

std::string X11WindowSystem::Title(WindowId w) {
    if (w == kNoWindow || w > kMaxXid) {
        return {};
    }
    if (auto p = x_.GetProperty(Window(w), x_.atoms().net_wm_name, x_.atoms().utf8_string, 8)) {
        return std::string(reinterpret_cast<const char*>(p->data.get()), p->count);
    }
    auto p = x_.GetProperty(Window(w), XA_WM_NAME, AnyPropertyType, 8);
    if (!p) {
        return {};
    }
    if (p->type == XA_STRING) {
        return Latin1ToUtf8(p->data.get(), p->count);
    }
    if (p->type == x_.atoms().utf8_string) {
        return std::string(reinterpret_cast<const char*>(p->data.get()), p->count);
    }
    // COMPOUND_TEXT and the like: let Xlib convert.
    XTextProperty text{p->data.get(), p->type, p->format, p->count};
    char** list = nullptr;
    int n = 0;
    std::string out;
    if (Xutf8TextPropertyToTextList(dpy(), &text, &list, &n) >= Success && list) {
        if (n > 0 && list[0]) {
            out = list[0];
        }
        XFreeStringList(list);
    }
    return out;
}

std::string X11WindowSystem::ClassName(WindowId w) {
    if (w == kNoWindow || w > kMaxXid) {
        return {};
    }
    // WM_CLASS is two NUL-terminated strings: instance, then class.
    auto p = x_.GetProperty(Window(w), XA_WM_CLASS, XA_STRING, 8);
    if (!p) {
        return {};
    }
    const std::string both(reinterpret_cast<const char*>(p->data.get()), p->count);
    const std::size_t nul = both.find('\0');
    if (nul == std::string::npos) {
        return {};
    }
    const std::string rest = both.substr(nul + 1);
    return rest.substr(0, rest.find('\0'));
}

std::optional<Rect> X11WindowSystem::OuterRect(WindowId w) {
    if (w == kNoWindow || w > kMaxXid) {
        return std::nullopt;
    }
    if (auto kept = watch_.OuterRect(Window(w))) {
        return *kept;
    }
    const std::optional<Rect> rect = ReadOuterRect(Window(w));
    watch_.KeepOuterRect(Window(w), rect);
    return rect;
}

std::optional<Rect> X11WindowSystem::ReadOuterRect(Window w) const {
    // The size alone: XGetWindowAttributes would send a second request for the geometry anyway.
    XErrorTrap trap(dpy());
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(dpy(), w, &root, &x, &y, &width, &height, &border, &depth) ||
        trap.FailedSoFar()) {
        return std::nullopt;
    }
    Window child = None;
    if (!XTranslateCoordinates(dpy(), w, x_.root(), 0, 0, &x, &y, &child) || trap.FailedSoFar()) {
        return std::nullopt;
    }
    Rect r{x, y, x + int32_t(width), y + int32_t(height)};
    // _NET_FRAME_EXTENTS: left, right, top, bottom widths of the manager's frame.
    const auto extents = x_.GetLongs(w, x_.atoms().net_frame_extents, XA_CARDINAL);
    if (extents.size() == 4) {
        r.left -= int32_t(extents[0]);
        r.right += int32_t(extents[1]);
        r.top -= int32_t(extents[2]);
        r.bottom += int32_t(extents[3]);
    }
    return r;
}

WindowId X11WindowSystem::Foreground() {
    // A window manager that publishes the active window is believed, also when it says none.
    const auto active = x_.GetLongs(x_.root(), x_.atoms().net_active_window, XA_WINDOW);
    if (!active.empty()) {
        return active[0] != None && Exists(active[0]) ? active[0] : kNoWindow;
    }
    XErrorTrap trap(dpy());
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy(), &focus, &revert);
    if (trap.FailedSoFar() || focus == None || focus == PointerRoot || focus == x_.root()) {
        return kNoWindow;
    }
    return TopLevelClientOf(focus);
}

WindowId X11WindowSystem::WindowFromPoint(Point p) {
    const Size screen = x_.ScreenSizeCovering(int64_t(p.x) + 1, int64_t(p.y) + 1);
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) {
        return kNoWindow;
    }
    // The mapped child of the root under the point is the frame (or, with no window manager,
    // the client itself); whatever deeper window shows the pixel belongs to that client.
    XErrorTrap trap(dpy());
    Window top = None;
    int x = 0;
    int y = 0;
    if (!XTranslateCoordinates(dpy(), x_.root(), x_.root(), p.x, p.y, &x, &y, &top) ||
        trap.FailedSoFar() || top == None) {
        return kNoWindow;
    }
    return ClientOf(top);
}

WindowId X11WindowSystem::Parent(WindowId w) {
    if (w == kNoWindow || w > kMaxXid || w == x_.root()) {
        return kNoWindow;
    }
    Window parent = None;
    if (!Children(Window(w), &parent) || parent == x_.root() || parent == None ||
        HasWmState(Window(w))) {
        return kNoWindow;
    }
    return parent;
}

std::vector<WindowId> X11WindowSystem::Descendants(WindowId w) {
    std::vector<WindowId> out;
    if (w == kNoWindow || w > kMaxXid) {
        return out;
    }
    // Explicit stack: depth first, the topmost child first, as EnumChildWindows walks.
    std::vector<Window> pending{Window(w)};
    while (!pending.empty() && out.size() < 100000) {
        const Window current = pending.back();
        pending.pop_back();
        if (current != Window(w)) {
            out.push_back(current);
        }
        if (auto children = Children(current)) {
            pending.insert(pending.end(), children->begin(), children->end());
        }
    }
    return out;
}

}  // namespace zibbo::x11
