/*
 * Holds the X connection the window code asks everything through. Construction hooks the display
 * up to error handling, notes the starting screen size and interns the atoms; destruction undoes
 * the hooks. Property and geometry requests then run under an XErrorTrap of their own, so a window
 * that vanishes mid-question gives an empty answer or the last known size.
 */
#include "platform/x11/x_connection.h"

#include <iterator>

#include "platform/x11/display_lost.h"
#include "platform/x11/x_error_trap.h"

namespace zibbo::x11 {

// The parameter is empty once moved from, so the later initialisers read display_, which must stay
// declared before screen_ and root_.
XConnection::XConnection(DisplayPtr display)
    : display_(std::move(display)),
      screen_(DefaultScreen(display_.get())),
      root_(RootWindow(display_.get(), screen_)) {
    RegisterDisplayForErrors(display_.get());
    EndProcessWhenDisplayIsLost(display_.get());
    screen_size_ = {DisplayWidth(display_.get(), screen_), DisplayHeight(display_.get(), screen_)};
    // Names and fields pair up by position: an entry added or moved here needs the same change in
    // Atoms and in `fields`. The asserts compare counts, not order.
    const char* names[] = {
        "_NET_CLIENT_LIST_STACKING",
        "_NET_CLIENT_LIST",
        "_NET_ACTIVE_WINDOW",
        "_NET_WM_NAME",
        "_NET_WM_STATE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_FRAME_EXTENTS",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_DESKTOP",
        "_NET_WM_WINDOW_TYPE_DOCK",
        "_NET_WM_WINDOW_TYPE_TOOLBAR",
        "_NET_WM_WINDOW_TYPE_MENU",
        "_NET_WM_WINDOW_TYPE_SPLASH",
        "_NET_WM_WINDOW_TYPE_NOTIFICATION",
        "_NET_WM_WINDOW_TYPE_TOOLTIP",
        "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU",
        "WM_STATE",
        "UTF8_STRING",
    };
    Atom out[std::size(names)] = {};
    static_assert(sizeof(Atoms) == sizeof(out), "one name per atom");
    // False creates names the server does not know yet, so looking one up later finds a missing
    // property rather than an invalid atom.
    XInternAtoms(display_.get(), const_cast<char**>(names), int(std::size(names)), False, out);
    Atom* fields[] = {
        &atoms_.net_client_list_stacking,
        &atoms_.net_client_list,
        &atoms_.net_active_window,
        &atoms_.net_wm_name,
        &atoms_.net_wm_state,
        &atoms_.net_wm_state_hidden,
        &atoms_.net_frame_extents,
        &atoms_.net_wm_window_type,
        &atoms_.net_wm_window_type_desktop,
        &atoms_.net_wm_window_type_dock,
        &atoms_.net_wm_window_type_toolbar,
        &atoms_.net_wm_window_type_menu,
        &atoms_.net_wm_window_type_splash,
        &atoms_.net_wm_window_type_notification,
        &atoms_.net_wm_window_type_tooltip,
        &atoms_.net_wm_window_type_dropdown_menu,
        &atoms_.net_wm_window_type_popup_menu,
        &atoms_.wm_state,
        &atoms_.utf8_string,
    };
    static_assert(std::size(fields) == std::size(names));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = out[i];
    }
}

Size XConnection::ScreenSizeCovering(int64_t right, int64_t bottom) const {
    // With 1920 x 1080 known, right = 1920 is answered from the cache and 1921 asks the server. A
    // shrunken screen goes unnoticed here.
    if (right > screen_size_.width || bottom > screen_size_.height) {
        return RereadScreenSize();
    }
    return screen_size_;
}

Size XConnection::RereadScreenSize() const {
    XErrorTrap trap(display());
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display(), root_, &root, &x, &y, &width, &height, &border, &depth) &&
        !trap.FailedSoFar() && width > 0 && height > 0) {
        screen_size_ = {int(width), int(height)};
    }
    return screen_size_;
}

XConnection::~XConnection() {
    // Runs before the members are destroyed, while the display pointer is still valid.
    ForgetDisplay(display_.get());
    UnregisterDisplayForErrors(display_.get());
}

std::optional<Property> XConnection::GetProperty(Window w, Atom name, Atom type, int format,
                                                 long max_items) const {
    XErrorTrap trap(display());
    Property p;
    unsigned long bytes_after = 0;
    unsigned char* raw = nullptr;
    // The length counts 32-bit units: the default 4096 admits 16384 bytes of an 8-bit property,
    // and the rest is cut off.
    const int status = XGetWindowProperty(display(), w, name, 0, max_items, False, type, &p.type,
                                          &p.format, &p.count, &bytes_after, &raw);
    // Owned before the checks, so every early return frees it.
    p.data.reset(raw);
    if (status != Success || trap.FailedSoFar() || p.type == None || !p.data) {
        return std::nullopt;
    }
    // A type mismatch still returns Success, with the actual type and no items.
    if ((type != AnyPropertyType && p.type != type) || (format != 0 && p.format != format)) {
        return std::nullopt;
    }
    return p;
}

std::vector<unsigned long> XConnection::GetLongs(Window w, Atom name, Atom type) const {
    std::vector<unsigned long> out;
    // Long() needs format 32. Missing and empty properties both give an empty list.
    if (auto p = GetProperty(w, name, type, 32)) {
        out.reserve(p->count);
        for (unsigned long i = 0; i < p->count; ++i) {
            out.push_back(p->Long(i));
        }
    }
    return out;
}

}  // namespace zibbo::x11
