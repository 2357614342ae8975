#include "platform/x11/x11_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/x11/x_error_trap.h"

namespace zibbo::x11 {
namespace {

// Physical X button numbers: 1 left, 2 middle, 3 right.
constexpr unsigned kXButton[] = {1, 3, 2};

KeySym KeySymOf(Key key) {
    switch (key) {
        case Key::kControl:
            return XK_Control_L;
        case Key::kDigit0:
            return XK_0;
    }
    return NoSymbol;
}

}  // namespace

void X11Input::MoveMouse(Point screen) {
    XTestFakeMotionEvent(x_.display(), x_.screen(), screen.x, screen.y, CurrentTime);
    XFlush(x_.display());
}

void X11Input::MouseButtonEvent(MouseButton button, bool down) {
    const int i = Index(button);
    XTestFakeButtonEvent(x_.display(), kXButton[i], down ? True : False, CurrentTime);
    XFlush(x_.display());
    synthetic_down_[i] = down;
    if (!down) {
        released_[i] = true;
        released_at_[i] = clock_.TickCount();
    }
}

void X11Input::KeyEvent(Key key, bool down) {
    const KeyCode code = XKeysymToKeycode(x_.display(), KeySymOf(key));
    if (code == 0) {
        return;  // the keyboard map has no such key; nothing sensible to press
    }
    XTestFakeKeyEvent(x_.display(), code, down ? True : False, CurrentTime);
    XFlush(x_.display());
}

bool X11Input::QueryPointer(Point& position, unsigned& mask) {
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    mask = 0;
    XErrorTrap trap(x_.display());
    if (!XQueryPointer(x_.display(), x_.root(), &root, &child, &x, &y, &wx, &wy, &mask) ||
        trap.FailedSoFar()) {
        return false;
    }
    position = {x, y};
    return true;
}

Point X11Input::CursorPos() {
    Point position;
    unsigned mask = 0;
    return QueryPointer(position, mask) ? position : Point{};
}

const unsigned char* X11Input::PointerMapping(int& count) {
    // Only mapping events arrive on this connection; looking for them reads what the server has
    // already sent, without a round trip. A keyboard change also refreshes Xlib's key map, which
    // KeyEvent's key codes come from.
    XEvent event;
    while (XCheckTypedEvent(x_.display(), MappingNotify, &event)) {
        if (event.xmapping.request == MappingPointer) {
            pointer_map_known_ = false;
        } else {
            XRefreshKeyboardMapping(&event.xmapping);
        }
    }
    if (!pointer_map_known_) {
        pointer_map_count_ =
            XGetPointerMapping(x_.display(), pointer_map_, int(sizeof pointer_map_));
        pointer_map_known_ = true;
    }
    count = pointer_map_count_;
    return pointer_map_;
}

int X11Input::LogicalButton(int physical) {
    int n = 0;
    const unsigned char* map = PointerMapping(n);
    if (physical >= 1 && physical <= n) {
        return map[physical - 1];
    }
    return physical;
}

bool X11Input::IsButtonDown(MouseButton button) {
    const int i = Index(button);
    const int logical = LogicalButton(int(kXButton[i]));
    if (logical < 1 || logical > 5) {
        return false;  // disabled (0) or a button the core state does not report
    }
    Point position;
    unsigned mask = 0;
    if (!QueryPointer(position, mask)) {
        return false;
    }
    const bool held = (mask & (Button1Mask << (logical - 1))) != 0;
    if (held && !synthetic_down_[i] && released_[i] &&
        clock_.TickCount() - released_at_[i] < kReleaseEchoMs) {
        return false;  // our own click, still being replayed
    }
    return held;
}

bool X11Input::ButtonsSwapped() {
    int n = 0;
    const unsigned char* map = PointerMapping(n);
    return n >= 3 && map[0] == 3 && map[2] == 1;
}

bool X11Input::IsControlDown() {
    char keys[32] = {};
    XQueryKeymap(x_.display(), keys);
    for (KeySym sym : {XK_Control_L, XK_Control_R}) {
        const KeyCode code = XKeysymToKeycode(x_.display(), sym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) {
            return true;
        }
    }
    return false;
}

}  // namespace zibbo::x11
