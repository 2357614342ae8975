/*
 * Turns screen points into the normalised coordinates of absolute mouse moves, with the desktop's
 * bounds passed in so that the arithmetic needs no live session.
 */
#include "platform/win32/absolute_move.h"

#include <windows.h>

#include <algorithm>

namespace zibbo::win32 {
namespace {

int32_t Normalise(int64_t offset, int32_t extent) {
    if (extent <= 1) {
        return 0;
    }
    // Clamping in 64 bits precedes the narrowing. With extent 101, offset 50 gives 32767.5, cut to
    // 32767.
    offset = std::clamp<int64_t>(offset, 0, extent - 1);
    return int32_t(65535.0 / double(extent - 1) * double(offset));
}

}  // namespace

Point AbsoluteMoveCoordinates(Point screen, const VirtualDesktop& desktop) {
    return {Normalise(int64_t(screen.x) - desktop.origin.x, desktop.size.width),
            Normalise(int64_t(screen.y) - desktop.origin.y, desktop.size.height)};
}

VirtualDesktop CurrentVirtualDesktop() {
    return {{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)},
            {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}};
}

}  // namespace zibbo::win32
