#pragma once

#include <string>

#include "platform/image.h"

namespace zibbo {

/// What the reader tool at `tool` (zibbo-read) reports for `capture` taken as a game window's
/// picture: its output line, with the file named "game-window.png", or why there is no reading.
/// It waits for the tool up to 5 s; call it off the user-interface thread. Safe on any thread.
std::string ReadCaptureWithTool(const std::string& tool, const Image& capture);

}  // namespace zibbo
