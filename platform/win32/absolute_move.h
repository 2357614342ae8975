#pragma once

#include "platform/geometry.h"

namespace zibbo::win32 {

/// The virtual desktop: the bounding box of every monitor, in screen pixels. The primary
/// monitor's top-left corner is (0, 0); monitors left of or above it make `origin` negative.
/// Win32 names it SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN.
struct VirtualDesktop {
    Point origin;
    Size size;
};

/// The coordinates of an absolute SendInput move (MOUSEEVENTF_VIRTUALDESK) to the screen point
/// `screen`: its offset from the virtual desktop's origin normalised to 0..65535 across the
/// desktop, dx = (65535 / (w - 1)) * (x - origin.x) and likewise dy, in double precision and
/// truncated toward zero. On a single 1920 x 1080 screen (959, 539) is (32750, 32737) and (0, 0)
/// stays (0, 0). Points off the desktop are clamped to its edge, as Windows clamps the pointer;
/// a desktop one pixel wide or high maps that axis to 0. The system may put the pointer a pixel
/// short of the point (it rounds the other way), so a caller that must know where the pointer
/// is asks GetCursorPos afterwards.
Point AbsoluteMoveCoordinates(Point screen, const VirtualDesktop& desktop);

/// The virtual desktop of the running session.
VirtualDesktop CurrentVirtualDesktop();

}  // namespace zibbo::win32
