// Converting the pixels an X server returns at depths 16, 24 and 30 into the project's BGRX
// image, and refusing layouts that cannot be read. No server: the XImage headers are filled in
// by hand, as Xlib would fill them.

#include <gtest/gtest.h>  // before Xlib, whose None and Bool macros break it

#include <X11/Xlib.h>

#include <cstring>
#include <vector>

#include "platform/colour_precision.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/x11_screen_pixels.h"

namespace zibbo::x11 {
namespace {

struct Layout {
    const char* name;
    PixelFormat format;
    // The pixel value for 8-bit (r, g, b), as the server stores it (bits cut from the top).
    uint32_t (*encode)(uint8_t r, uint8_t g, uint8_t b);
    ColourPrecision precision;
};

const Layout kLayouts[] = {
    {"BGRX 32",
     {32, 0xFF0000, 0xFF00, 0xFF, false},
     [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; },
     {8, 8, 8}},
    {"RGB 565",
     {16, 0xF800, 0x07E0, 0x001F, false},
     [](uint8_t r, uint8_t g, uint8_t b) {
         return uint32_t(r >> 3) << 11 | uint32_t(g >> 2) << 5 | uint32_t(b >> 3);
     },
     {5, 6, 5}},
    {"RGB 565 big-endian",
     {16, 0xF800, 0x07E0, 0x001F, true},
     [](uint8_t r, uint8_t g, uint8_t b) {
         return uint32_t(r >> 3) << 11 | uint32_t(g >> 2) << 5 | uint32_t(b >> 3);
     },
     {5, 6, 5}},
    {"RGB 555",
     {16, 0x7C00, 0x03E0, 0x001F, false},
     [](uint8_t r, uint8_t g, uint8_t b) {
         return uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 | uint32_t(b >> 3);
     },
     {5, 5, 5}},
    {"packed 24",
     {24, 0xFF0000, 0xFF00, 0xFF, false},
     [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; },
     {8, 8, 8}},
    {"30-bit 2:10:10:10",
     {32, 0x3FF00000, 0x000FFC00, 0x000003FF, false},
     [](uint8_t r, uint8_t g, uint8_t b) {
         // 10-bit channels widened from 8 the way a server does: the top bits repeated.
         auto w = [](uint8_t v) { return uint32_t(v) << 2 | uint32_t(v) >> 6; };
         return w(r) << 20 | w(g) << 10 | w(b);
     },
     {8, 8, 8}},
    {"BGR 32 big-endian",
     {32, 0x0000FF, 0x00FF00, 0xFF0000, true},
     [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(b) << 16 | uint32_t(g) << 8 | r; },
     {8, 8, 8}},
};

// A picture of width x height whose pixels all differ, stored in `layout` with padded rows, behind
// an XImage header as XGetImage or XShmGetImage would return it.
struct ServerImage {
    ServerImage(const Layout& layout, int width, int height) : layout(layout) {
        const int bytes = layout.format.bits_per_pixel / 8;
        stride = (width * bytes + 3) / 4 * 4 + 4;  // padded, and a spare word per row
        data.assign(std::size_t(stride) * std::size_t(height), 0x5A);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t v = layout.encode(R(x, y), G(x, y), B(x, y));
                uint8_t* p = data.data() + std::size_t(y) * std::size_t(stride) +
                             std::size_t(x) * std::size_t(bytes);
                for (int i = 0; i < bytes; ++i) {
                    const int shift = layout.format.msb_first ? 8 * (bytes - 1 - i) : 8 * i;
                    p[i] = uint8_t(v >> shift);
                }
            }
        }
        std::memset(&header, 0, sizeof header);
        header.width = width;
        header.height = height;
        header.format = ZPixmap;
        header.data = reinterpret_cast<char*>(data.data());
        header.byte_order = layout.format.msb_first ? MSBFirst : LSBFirst;
        header.bits_per_pixel = layout.format.bits_per_pixel;
        header.bytes_per_line = stride;
        header.red_mask = layout.format.red_mask;
        header.green_mask = layout.format.green_mask;
        header.blue_mask = layout.format.blue_mask;
    }
    static uint8_t R(int x, int y) { return uint8_t(x * 37 + y * 11); }
    static uint8_t G(int x, int y) { return uint8_t(x * 5 + y * 91 + 3); }
    static uint8_t B(int x, int y) { return uint8_t(255 - x * 13 - y * 7); }

    const Layout& layout;
    int stride = 0;
    std::vector<uint8_t> data;
    XImage header;
};

TEST(PixelFormatTest, EveryTrueColorLayoutConvertsLikeTheScreenShowsIt) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_EQ(layout.format.Problem(), "");
        EXPECT_EQ(layout.format.Precision(), layout.precision);
        ServerImage server(layout, 7, 5);
        EXPECT_EQ(FormatOf(server.header).IsNative(), layout.format.IsNative());
        // Into a larger picture at an offset, as a capture partly off the screen is.
        Image out(9, 8, 0x123456);
        ASSERT_TRUE(CopyRows(server.header, 7, 5, out, 2, 3));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 2 && y >= 3;
                const Colour want = inside ? ReduceColour(MakeColour(ServerImage::R(x - 2, y - 3),
                                                                     ServerImage::G(x - 2, y - 3),
                                                                     ServerImage::B(x - 2, y - 3)),
                                                          layout.precision)
                                           : 0x123456u;
                ASSERT_EQ(out.At(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(PixelFormatTest, RefusesWhatCannotBeRead) {
    struct Case {
        const char* what;
        PixelFormat format;
    };
    const Case cases[] = {
        {"8 bits per pixel", {8, 0xE0, 0x1C, 0x03, false}},
        {"no red", {16, 0, 0x07E0, 0x001F, false}},
        {"split mask", {16, 0xF801, 0x07E0, 0x001E, false}},
        {"overlap", {16, 0xF800, 0x0FE0, 0x001F, false}},
        {"mask beyond the pixel", {16, 0xF8000, 0x07E0, 0x001F, false}},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.format.Problem(), "") << c.what;
    }
}

// The capture paths trust the image, not the visual: an image narrower than asked, or with too
// short rows for its pixel size, is refused instead of read past its end.
TEST(PixelFormatTest, ImagesTooSmallForTheCopyAreRefused) {
    ServerImage server(kLayouts[1], 6, 4);
    Image out(6, 4, 0);
    EXPECT_FALSE(CopyRows(server.header, 7, 4, out, 0, 0));
    EXPECT_FALSE(CopyRows(server.header, 6, 5, out, 0, 0));
    server.header.bytes_per_line = 10;  // 6 pixels of 2 bytes need 12
    EXPECT_FALSE(CopyRows(server.header, 6, 4, out, 0, 0));
    server.header.bytes_per_line = server.stride;
    server.header.bits_per_pixel = 8;
    EXPECT_FALSE(CopyRows(server.header, 6, 4, out, 0, 0));
    EXPECT_EQ(out, Image(6, 4, 0));
}

TEST(ColourPrecisionTest, ReductionKeepsTheHighBitsAndRepeatsThem) {
    struct Case {
        Colour in;
        ColourPrecision p;
        Colour out;
    };
    const Case cases[] = {
        {MakeColour(238, 145, 12), {5, 6, 5}, MakeColour(239, 146, 8)},
        {MakeColour(255, 255, 255), {5, 6, 5}, MakeColour(255, 255, 255)},
        {MakeColour(7, 3, 7), {5, 6, 5}, MakeColour(0, 0, 0)},
        {MakeColour(33, 33, 33), {5, 5, 5}, MakeColour(33, 33, 33)},
        {MakeColour(1, 2, 3), {8, 8, 8}, MakeColour(1, 2, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReduceColour(c.in, c.p), c.out) << std::hex << c.in;
    }
    Image img(2, 1, MakeColour(238, 145, 12));
    ReduceImage(img, {5, 6, 5});
    EXPECT_EQ(img.At(1, 0), MakeColour(239, 146, 8));
}

}  // namespace
}  // namespace zibbo::x11
