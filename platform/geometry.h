#pragma once

#include <cstdint>

namespace zibbo {

/// A point in pixels. Which space (screen, window, image) is stated by whoever hands it out.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// Four edges in pixels. The imaging and input operations treat all four as inclusive: a rect
/// covers (right - left + 1) x (bottom - top + 1) pixels. A window's outer rectangle is reported
/// like Win32's GetWindowRect (right = left + width), and callers use it in the same inclusive
/// sense, so a capture of it is one pixel wider and taller than the window.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// Colours are 0x00BBGGRR: red in the low byte, as the game's readers state them.
using Colour = uint32_t;

constexpr Colour MakeColour(uint8_t red, uint8_t green, uint8_t blue) {
    return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}
constexpr uint8_t RedOf(Colour c) {
    return uint8_t(c & 0xFF);
}
constexpr uint8_t GreenOf(Colour c) {
    return uint8_t((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(Colour c) {
    return uint8_t((c >> 16) & 0xFF);
}

}  // namespace zibbo
