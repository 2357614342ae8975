#include "app/window_scale.h"

#include <cmath>

namespace zibbo {

double WindowScaleForDpi(int dpi) {
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

int ScaledLength(int length, double scale) {
    return static_cast<int>(std::lround(length * scale));
}

Rect ScaledRect(Rect rect, double scale) {
    return Rect{ScaledLength(rect.left, scale), ScaledLength(rect.top, scale),
                ScaledLength(rect.right, scale), ScaledLength(rect.bottom, scale)};
}

Size ScaledSize(Size size, double scale) {
    return Size{ScaledLength(size.width, scale), ScaledLength(size.height, scale)};
}

namespace {

// The 96-DPI pixel [p, p + 1) covers the screen's [round(p * scale), round((p + 1) * scale)),
// as ScaledRect places its edges: the last p whose first screen pixel is at or before `screen`.
int UnscaledCoordinate(int screen, double scale) {
    int p = static_cast<int>(std::floor(screen / scale));
    while (ScaledLength(p + 1, scale) <= screen) {
        ++p;
    }
    while (ScaledLength(p, scale) > screen) {
        --p;
    }
    return p;
}

}  // namespace

Point UnscaledPoint(Point point, double scale) {
    return Point{UnscaledCoordinate(point.x, scale), UnscaledCoordinate(point.y, scale)};
}

Size UnscaledSize(Size size, double scale) {
    return Size{static_cast<int>(std::lround(size.width / scale)),
                static_cast<int>(std::lround(size.height / scale))};
}

}  // namespace zibbo
