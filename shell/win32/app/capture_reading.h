#pragma once

#include <string>
#include <vector>

#include "platform/image.h"

namespace zibbo::win32 {

/// What the reader tool at `tool` (zibbo-read.exe) reports for `capture` taken as a game window's
/// picture: its output line, with the file named "game-window.png", or why there is no reading.
/// It waits for the tool up to 5 s; call it off the user-interface thread. Safe on any thread.
std::string ReadCaptureWithTool(const std::string& tool, const Image& capture);

/// The lines a bug report tells about this desktop: the system's version and the screen's DPI.
std::vector<std::string> DesktopFacts();

}  // namespace zibbo::win32
