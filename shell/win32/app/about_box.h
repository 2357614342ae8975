#pragma once

// The about box on the Windows API: the application icon, the version line, the copyright and
// the maker's contact and web-site links, in the dialog units of the Linux about box. OK, Enter,
// Escape and the close box end it.

#include <windows.h>

namespace zibbo::win32 {

/// Runs the about box modal over `owner`.
void RunAboutBox(HWND owner);

}  // namespace zibbo::win32
