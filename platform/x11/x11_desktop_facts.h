#pragma once

// What a bug report says about the desktop. No X11 types, so code outside the folder may ask.

#include <string>

namespace zibbo {

struct X11DesktopFacts {
    bool connected = false;
    std::string vendor;         // the X server's vendor string
    int release = 0;            // its vendor release number
    std::string windowManager;  // the EWMH window manager's name; empty when there is none
};

/// Asks the X server of `displayName` ($DISPLAY when empty) on a connection of its own.
X11DesktopFacts QueryX11DesktopFacts(const std::string& displayName = {});

}  // namespace zibbo
