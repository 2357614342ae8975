/*
 * Checks a pixel buffer that either owns its memory or borrows shared memory by holding a shared
 * pointer to it. A copy gets pixels of its own, a move carries the borrowing along, and Reset goes
 * back to own storage. The other tests cover byte order, empty sizes, storage reuse and clipped
 * fills.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zibbo {
namespace {

TEST(ImageTest, ColoursRoundTripInBgrxOrder) {
    Image img(3, 2, MakeColour(1, 2, 3));
    img.Set(2, 1, MakeColour(250, 140, 90));
    EXPECT_EQ(img.At(0, 0), 0x030201u);
    EXPECT_EQ(img.At(2, 1), MakeColour(250, 140, 90));
    const uint8_t* p = img.Row(1) + 2 * Image::kBytesPerPixel;
    EXPECT_EQ(p[0], 90);   // blue first
    EXPECT_EQ(p[2], 250);  // red third
}

TEST(ImageTest, ShownPixelsAreKeptAliveAndCopiesOwnTheirs) {
    auto memory = std::make_shared<std::vector<uint8_t>>(3 * 16, 0);  // 3 rows, stride 16
    std::weak_ptr<std::vector<uint8_t>> watch = memory;
    Image shown;
    // Three pixels take 12 bytes, so a stride of 16 leaves 4 padding bytes per row; addressing by
    // width would miss the byte checked below.
    shown.Show(memory, memory->data(), 3, 3, 16);
    memory.reset();
    ASSERT_TRUE(shown.Borrowed());
    shown.Set(2, 2, MakeColour(9, 8, 7));
    EXPECT_EQ((*watch.lock())[2 * 16 + 2 * 4 + 2], 9);  // red, in the shown memory

    Image copy = shown;
    EXPECT_FALSE(copy.Borrowed());
    EXPECT_EQ(copy, shown);
    copy.Set(0, 0, 0xFFFFFF);
    EXPECT_EQ(shown.At(0, 0), 0u);

    Image moved = std::move(shown);
    EXPECT_TRUE(moved.Borrowed());
    EXPECT_TRUE(shown.Empty());
    EXPECT_FALSE(shown.Borrowed());
    EXPECT_EQ(moved.At(2, 2), MakeColour(9, 8, 7));
    moved.Reset(2, 2, 0);  // back to its own storage: the shown memory is let go
    EXPECT_FALSE(moved.Borrowed());
    EXPECT_TRUE(watch.expired());
}

TEST(ImageTest, NonPositiveSizeIsEmpty) {
    EXPECT_TRUE(Image(0, 5).Empty());
    EXPECT_TRUE(Image(5, -1).Empty());
    EXPECT_EQ(Image(5, -1).Width(), 0);
}

TEST(ImageTest, ShrinkingKeepsStorageSoCapturesReuseIt) {
    Image img(100, 100);
    const uint8_t* before = img.Row(0);
    img.Reset(50, 60);
    EXPECT_EQ(img.Row(0), before);
    // The stride follows the new width, 50 pixels of 4 bytes, though the storage was made for 100.
    EXPECT_EQ(img.Stride(), 200u);
}

TEST(ImageTest, FillRectIsHalfOpenAndCutToTheImage) {
    Image img(4, 3, 0);
    // Cut to the 4x3 image this covers x 0 to 1 and y 1 to 2.
    img.FillRect(-2, 1, 2, 10, 0xABCDEF);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 2 && y >= 1;
            EXPECT_EQ(img.At(x, y), inside ? 0xABCDEFu : 0u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace zibbo
