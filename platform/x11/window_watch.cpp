#include "platform/x11/window_watch.h"

#include "platform/x11/x_error_trap.h"
#include "platform/x11/x_resources.h"

namespace zibbo::x11 {
namespace {

// Mapping events belong to the input device, which looks for them itself.
Bool AnyButMapping(Display*, XEvent* event, XPointer) {
    return event->type != MappingNotify;
}

}  // namespace

void WindowWatch::Forget() {
    map_state_ = {};
    minimised_ = {};
    outer_ = {};
}

void WindowWatch::Drain() {
    // Reads what the server has already sent, without a round trip.
    XEvent event;
    while (XCheckIfEvent(d_, &event, AnyButMapping, nullptr)) {
        Forget();
        if ((event.type == DestroyNotify || event.type == ReparentNotify) && watching_) {
            // The chain of ancestors is no longer the one watched: it is walked again.
            for (const auto& [w, mask] : selected_) {
                if (event.xany.window == w) {
                    watching_ = false;
                }
            }
        }
    }
}

void WindowWatch::Watch(Window w, Window root) {
    if (w == window_ && (watching_ || w == None)) {
        return;
    }
    {
        XErrorTrap trap(d_);
        for (const auto& [selected, mask] : selected_) {
            XSelectInput(d_, selected, mask);  // a window gone meanwhile is no error worth seeing
        }
    }
    selected_.clear();
    Forget();
    window_ = w;
    watching_ = false;
    if (w == None) {
        return;
    }
    // The masks first, then the answers: a change after the selection is reported.
    XErrorTrap trap(d_);
    Window current = w;
    for (int depth = 0; depth < 64 && current != None && current != root; ++depth) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, current, &a) || trap.FailedSoFar()) {
            break;
        }
        const long wanted = StructureNotifyMask | (current == w ? PropertyChangeMask : NoEventMask);
        XSelectInput(d_, current, a.your_event_mask | wanted);
        selected_.emplace_back(current, a.your_event_mask);
        Window up = None;
        Window top = None;
        Window* children = nullptr;
        unsigned int n = 0;
        const Status ok = XQueryTree(d_, current, &top, &up, &children, &n);
        XFreePtr<Window> freed(children);
        if (!ok || trap.FailedSoFar()) {
            break;
        }
        if (up == root) {
            watching_ = true;
            break;
        }
        current = up;
    }
    Drain();  // whatever came while the chain was walked predates the answers
}

}  // namespace zibbo::x11
