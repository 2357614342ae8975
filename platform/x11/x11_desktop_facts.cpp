/*
 * Gathers server and window manager details over a connection opened just for this call. Whatever
 * cannot be learned keeps its default, so callers get partial facts, not an error.
 */
#include "platform/x11/x11_desktop_facts.h"

#include "platform/x11/x_connection.h"

namespace zibbo {

X11DesktopFacts QueryX11DesktopFacts(const std::string& displayName) {
    X11DesktopFacts facts;
    x11::DisplayPtr display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        return facts;
    }
    x11::XConnection x(std::move(display));
    facts.connected = true;
    // Copied into facts, since Xlib's string belongs to the display.
    facts.vendor = ServerVendor(x.display());
    facts.release = VendorRelease(x.display());
    // The EWMH check window names the window manager; it must point at itself to be current.
    const Atom check = XInternAtom(x.display(), "_NET_SUPPORTING_WM_CHECK", False);
    const auto wm = x.GetLongs(x.root(), check, XA_WINDOW);
    // A window manager that died can leave a stale id on the root window.
    if (wm.empty() || x.GetLongs(wm[0], check, XA_WINDOW) != wm) {
        return facts;
    }
    if (const auto name = x.GetProperty(wm[0], x.atoms().net_wm_name, x.atoms().utf8_string, 8)) {
        facts.windowManager.assign(reinterpret_cast<const char*>(name->data.get()), name->count);
    }
    return facts;
}

}  // namespace zibbo
