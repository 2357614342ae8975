/*
 * Computes the main window's rectangles and sizes from the arguments alone. Text slots and ticker
 * are measured from the client's bottom right corner, while the buttons start at fixed places and
 * are shifted by the collapse offset. For the DPI rule, DpiValue averages two readings,
 * ScaledWindowSize turns the result into an outer size, and ClientSizeForOuter takes off frame and
 * menu.
 */
#include "app/window_layout.h"

#include <algorithm>

#include "app/controller/counter_line.h"
#include "app/ids.h"

namespace zibbo {

Rect InitialButtonRect(int controlId) {
    switch (controlId) {
        case ids::kShowHintButton:
            return RectAt(9, 240, 100, 28);
        case ids::kPlayHintButton:
            return RectAt(9, 274, 100, 28);
        case ids::kAutoPlayButton:
            return RectAt(117, 240, 100, 28);
        case ids::kCollapseButton:
            return RectAt(117, 274, 100, 28);
        default:
            return Rect{};
    }
}

std::array<Rect, 3> TextSlotRects(Size client) {
    const int w = client.width;
    const int h = client.height;
    // At 227 x 328 the counters start at (8, 198). Collapsed to height 96 their top is -34, out of
    // sight, while the status line stays visible at 77.
    return {Rect{9, h - 19, w - 75, h - 2}, Rect{w - 59, h - 19, w, h - 4},
            Rect{w - 219, h - 130, w - 3, h - 115}};
}
// The counter line is laid out against its panel's right border.
static_assert(kCounterPanelRect.right - (kTemplateClientSize.width - 219) - 1 == kCounterLineRoom);

Rect TickerAreaRect(Size client) {
    return RectAt(client.width - 75, client.height - 17, 71, 14);
}

int DpiValue(int horizontalDpi, int verticalDpi) {
    return (horizontalDpi + verticalDpi) / 2;
}

double DpiHeightFactor(int dpi) {
    if (dpi > 144) {
        return 1.39;
    }
    if (dpi > 120) {
        return 1.21;
    }
    return 1.18;
}

std::optional<Size> ScaledWindowSize(int dpi, Size skinBitmap) {
    // At 120 DPI a 227 x 328 skin gives 233 x 387, since 120 itself still takes the factor 1.18.
    if (dpi <= 96) {
        return std::nullopt;
    }
    // Truncated toward zero, as the products were cast to integers.
    return Size{static_cast<int>(skinBitmap.width * 1.03),
                static_cast<int>(skinBitmap.height * DpiHeightFactor(dpi))};
}

Size ClientSizeForOuter(Size outer, Size frame, int menuHeight) {
    return Size{std::max(0, outer.width - frame.width),
                std::max(0, outer.height - frame.height - menuHeight)};
}

Rect MovedForCollapse(Rect button, bool expand) {
    // Expand and collapse must alternate, as each shifts from the current place: a top of 240 goes
    // to 8 and back.
    const int dy = expand ? kCollapsedOffset : -kCollapsedOffset;
    return Rect{button.left, button.top + dy, button.right, button.bottom + dy};
}

int HeightForCollapse(int height, bool expand) {
    return expand ? height + kCollapsedOffset : height - kCollapsedOffset;
}

}  // namespace zibbo

namespace zibbo {

namespace {

// MulDiv: rounded half away from zero.
int MulDivRounded(int value, int numerator, int denominator) {
    // Widened before multiplying so the product cannot overflow. Negatives are rounded on their
    // magnitude: -1 * 6 / 4 gives -2, as 1 gives 2.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

Rect DialogUnitsToPixels(int x, int y, int width, int height) {
    const int left = MulDivRounded(x, 6, 4);
    const int top = MulDivRounded(y, 13, 8);
    return RectAt(left, top, MulDivRounded(width, 6, 4), MulDivRounded(height, 13, 8));
}

}  // namespace zibbo
