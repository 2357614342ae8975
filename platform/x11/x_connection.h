#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

#include "platform/geometry.h"

#include <optional>
#include <vector>

#include "platform/x11/x_resources.h"

namespace zibbo::x11 {

/// The atoms the backend asks about, interned once in one round trip.
struct Atoms {
    Atom net_client_list_stacking;
    Atom net_client_list;
    Atom net_active_window;
    Atom net_wm_name;
    Atom net_wm_state;
    Atom net_wm_state_hidden;
    Atom net_frame_extents;
    Atom net_wm_window_type;
    Atom net_wm_window_type_desktop;
    Atom net_wm_window_type_dock;
    Atom net_wm_window_type_toolbar;
    Atom net_wm_window_type_menu;
    Atom net_wm_window_type_splash;
    Atom net_wm_window_type_notification;
    Atom net_wm_window_type_tooltip;
    Atom net_wm_window_type_dropdown_menu;
    Atom net_wm_window_type_popup_menu;
    Atom wm_state;
    Atom utf8_string;
};

/// A window property as the server returned it; `data` holds `count` items of `format` bits
/// (32-bit items arrive as C longs, as Xlib delivers them).
struct Property {
    XFreePtr<unsigned char> data;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;

    /// Item i of a 32-bit property.
    unsigned long Long(unsigned long i) const {
        return reinterpret_cast<const unsigned long*>(data.get())[i];
    }
};

/// One open connection to the X server, shared by the backend's capabilities. Errors on it are
/// trapped (see XErrorTrap) instead of ending the process.
class XConnection {
  public:
    explicit XConnection(DisplayPtr display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return display_.get(); }
    int screen() const { return screen_; }
    Window root() const { return root_; }

    /// The screen's size in pixels as last read. RandR changes it while the program runs (a
    /// monitor added, a resolution changed); Xlib's own copy (DisplayWidth) never follows.
    Size ScreenSize() const { return screen_size_; }
    /// The screen's size, read again from the server when the point (`right`, `bottom`), one
    /// past a rectangle's last pixel, lies outside the size last read: reading costs a round
    /// trip, so it is paid only when the screen may have grown.
    Size ScreenSizeCovering(int64_t right, int64_t bottom) const;
    /// Reads the root window's size from the server (after a capture inside the known size
    /// failed: the screen may have shrunk).
    Size RereadScreenSize() const;
    const Atoms& atoms() const { return atoms_; }

    /// Reads a whole property (up to `max_items` items). nullopt when the window is gone, the
    /// property is missing, or its type or format differ from the ones asked for (AnyPropertyType
    /// and 0 accept any).
    std::optional<Property> GetProperty(Window w, Atom name, Atom type, int format,
                                        long max_items = 4096) const;
    /// A property of 32-bit items (windows, atoms, cardinals) as a list.
    std::vector<unsigned long> GetLongs(Window w, Atom name, Atom type) const;

  private:
    DisplayPtr display_;
    int screen_;
    Window root_;
    mutable Size screen_size_;  // a cache of the server's answer
    Atoms atoms_{};
};

}  // namespace zibbo::x11
