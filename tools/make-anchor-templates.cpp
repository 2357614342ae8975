// make-anchor-templates: writes the three bar templates the game window locator looks for
// (996, 997 and 998) as 24-bit BMP files. Their pixels are known exactly, so they are drawn here
// rather than cut from a screen.
//
// Usage: make-anchor-templates [output directory]   (default: res/bitmaps of the source tree)

#include <array>
#include <cstdio>
#include <string>

#include "platform/image.h"
#include "vision/image_file.h"

namespace {

using zibbo::Colour;
using zibbo::Image;
using zibbo::MakeColour;

// Two orange columns on the left, the rest yellow; one yellow colour per row.
Image Bar(int width, int height, Colour orange, const Colour* yellowPerRow) {
    Image bar(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bar.Set(x, y, x < 2 ? orange : yellowPerRow[y]);
        }
    }
    return bar;
}

Image Uniform(int width, int height, Colour orange, Colour yellow) {
    std::array<Colour, 64> rows;
    rows.fill(yellow);
    return Bar(width, height, orange, rows.data());
}

Image Shaded998() {
    constexpr int kRows = 23;
    constexpr std::array<uint8_t, kRows> red = {250, 249, 248, 248, 247, 246, 245, 244,
                                                243, 242, 241, 241, 240, 239, 238, 237,
                                                236, 235, 235, 234, 233, 232, 231};
    constexpr std::array<uint8_t, kRows> green = {221, 220, 218, 217, 216, 215, 214, 213,
                                                  211, 210, 209, 208, 207, 206, 205, 203,
                                                  202, 201, 200, 199, 198, 196, 195};
    std::array<Colour, kRows> yellow;
    for (int y = 0; y < kRows; ++y) {
        const uint8_t blue = y <= 3 ? 2 : (y <= 18 ? 1 : 0);
        yellow[y] = MakeColour(red[y], green[y], blue);
    }
    return Bar(7, kRows, MakeColour(238, 145, 12), yellow.data());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(ZIBBO_SOURCE_DIR) + "/res/bitmaps";
    struct Output {
        int id;
        Image picture;
    };
    const std::array<Output, 3> outputs = {{
        {996, Uniform(7, 25, MakeColour(255, 150, 0), MakeColour(254, 226, 2))},
        {997, Uniform(6, 25, MakeColour(255, 150, 0), MakeColour(242, 225, 78))},
        {998, Shaded998()},
    }};
    for (const auto& o : outputs) {
        const std::string path = dir + "/" + std::to_string(o.id) + ".bmp";
        std::string why;
        if (!zibbo::WriteImageFile(path, o.picture, &why)) {
            std::fprintf(stderr, "make-anchor-templates: %s\n", why.c_str());
            return 1;
        }
        std::printf("wrote %s (%d x %d)\n", path.c_str(), o.picture.Width(), o.picture.Height());
    }
    return 0;
}
