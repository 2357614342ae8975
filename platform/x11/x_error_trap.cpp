#include "platform/x11/x_error_trap.h"

#include <algorithm>
#include <vector>

namespace zibbo::x11 {
namespace {

struct Registered {
    Display* display;
    unsigned long last_error_serial;
    int last_error_code;
    bool any;
};

// The backend lives on the user-interface thread; registration and errors happen there. The
// registry is never destroyed: a connection held by an object with static storage (a test
// environment, a process-wide backend) closes during exit, after any function-local static
// would already be gone.
std::vector<Registered>& Displays() {
    static auto* displays = new std::vector<Registered>;
    return *displays;
}

XErrorHandler previous_handler = nullptr;
bool handler_installed = false;

Registered* Find(Display* display) {
    for (Registered& r : Displays()) {
        if (r.display == display) {
            return &r;
        }
    }
    return nullptr;
}

int OnXError(Display* display, XErrorEvent* error) {
    if (Registered* r = Find(display)) {
        r->last_error_serial = error->serial;
        r->last_error_code = error->error_code;
        r->any = true;
        return 0;
    }
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void RegisterDisplayForErrors(Display* display) {
    if (!handler_installed) {
        previous_handler = XSetErrorHandler(OnXError);
        handler_installed = true;
    }
    if (!Find(display)) {
        Displays().push_back({display, 0, 0, false});
    }
}

void UnregisterDisplayForErrors(Display* display) {
    std::erase_if(Displays(), [display](const Registered& r) { return r.display == display; });
}

XErrorTrap::XErrorTrap(Display* display) : display_(display), first_serial_(NextRequest(display)) {}

bool XErrorTrap::Failed() {
    XSync(display_, False);
    return FailedSoFar();
}

bool XErrorTrap::FailedSoFar() const {
    const Registered* r = Find(display_);
    return r && r->any && r->last_error_serial >= first_serial_;
}

int XErrorTrap::Code() const {
    return FailedSoFar() ? Find(display_)->last_error_code : 0;
}

}  // namespace zibbo::x11
