#include "platform/win32/absolute_move.h"

namespace zibbo::win32 {
namespace {

int32_t Normalise(int32_t v, int32_t extent) {
    if (extent <= 1) {
        return 0;
    }
    return int32_t(65535.0 / double(extent - 1) * double(v));
}

}  // namespace

Point AbsoluteMoveCoordinates(Point screen, Size screen_size) {
    return {Normalise(screen.x, screen_size.width), Normalise(screen.y, screen_size.height)};
}

}  // namespace zibbo::win32
