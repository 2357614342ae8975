#pragma once

#include <string>
#include <vector>

namespace zibbo {

/// "name: value" lines about the desktop for a bug report: the session type, the X server's
/// vendor, the window manager and the screen's DPI.
std::vector<std::string> DesktopFacts();

}  // namespace zibbo
