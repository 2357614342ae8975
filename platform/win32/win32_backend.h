#pragma once

// The real desktop on Windows. This header is the only one of platform/win32 that code outside
// the folder includes; it carries no Windows types.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zibbo {

struct Win32OpenResult {
    /// The backend, or null when the desktop cannot be used; then `error` says why.
    std::unique_ptr<Backend> backend;
    std::string error;
    /// Something that works, but worse than it should; empty if none.
    std::string notice;
};

/// Makes the process DPI-aware (so window rectangles, captures and clicks are all in physical
/// pixels), checks that the screen can be read, and returns the backend.
Win32OpenResult OpenWin32Backend();

}  // namespace zibbo
