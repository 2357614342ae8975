// Snapshots and template searches on a real X server: a window with a known picture and the
// anchor bar painted into it is captured, and the bar and a piece of the picture are found at
// their window coordinates.

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/colour_precision.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "tests/x11/test_desktop.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

using testing::PatternColour;
using testing::TestDesktop;

// Shows `picture` as a child window of `parent` at (x, y) of its client area.
void ShowPicture(TestDesktop& desk, Window parent, int x, int y, const Image& picture) {
    Display* d = desk.display();
    const int screen = DefaultScreen(d);
    const Window child = XCreateSimpleWindow(d, parent, x, y, unsigned(picture.Width()),
                                             unsigned(picture.Height()), 0, 0, 0);
    const Pixmap pixmap =
        XCreatePixmap(d, child, unsigned(picture.Width()), unsigned(picture.Height()),
                      unsigned(DefaultDepth(d, screen)));
    XImage* image =
        XCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap, 0,
                     nullptr, unsigned(picture.Width()), unsigned(picture.Height()), 32, 0);
    std::vector<char> data(std::size_t(image->bytes_per_line) * std::size_t(picture.Height()));
    image->data = data.data();
    for (int py = 0; py < picture.Height(); ++py) {
        for (int px = 0; px < picture.Width(); ++px) {
            const Colour c = picture.At(px, py);
            XPutPixel(image, px, py, desk.Pixel(c));
        }
    }
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, unsigned(picture.Width()),
              unsigned(picture.Height()));
    XFreeGC(d, gc);
    image->data = nullptr;  // the vector owns the pixels
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(d, child, pixmap);
    XFreePixmap(d, pixmap);  // the window keeps its background
    XMapWindow(d, child);
    XClearWindow(d, child);
    XSync(d, False);
}

class VisionCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(desk_.display(), nullptr);
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        InstallBackend(backend_.get());
    }
    void TearDown() override {
        // The snapshot may show the backend's capture buffer: released while the backend lives.
        snapshot_.Clear();
        InstallBackend(nullptr);
    }

    TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
    Image snapshot_;
};

TEST_F(VisionCaptureTest, FindsTemplatesInASnapshotOfAKnownWindow) {
    const Window w = desk_.Create(
        {.title = "Vision", .x = 150, .y = 120, .width = 400, .height = 300, .pattern = true});
    const Image& bar = LoadTemplateBitmap(998);
    ASSERT_FALSE(bar.Empty());
    ShowPicture(desk_, w, 250, 180, bar);

    ASSERT_TRUE(TakeWindowSnapshot(WindowId(w), snapshot_));
    const auto outer = Platform().Windows().OuterRect(WindowId(w));
    ASSERT_TRUE(outer);
    EXPECT_EQ(GetBitmapSize(snapshot_), (Size{outer->Width() + 1, outer->Height() + 1}));
    // The client's place inside the outer rectangle (the frame's left and top sizes).
    const Point client = desk_.ClientOrigin(w);
    const int fx = client.x - outer->left;
    const int fy = client.y - outer->top;

    // A piece of the known picture, found where it lies in window coordinates.
    Image piece(9, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            piece.Set(x, y, PatternColour(40 + x, 70 + y));
        }
    }
    // Any picture compared with captures carries the screen's rounding, as the templates do.
    const ColourPrecision precision = Platform().Screen().Precision();
    ReduceImage(piece, precision);
    Point at;
    ASSERT_TRUE(FindTemplateInRect(snapshot_, WindowId(w), piece, at, Rect{0, 0, 200, 150}));
    EXPECT_EQ(at, (Point{fx + 40 + 4, fy + 70 + 3}));

    // The anchor bar, as the locator looks for it: tolerance 35 over a quarter of the window.
    const Rect quarter{outer->Width() / 2, outer->Height() / 2, outer->Width(), outer->Height()};
    ASSERT_TRUE(FindResourceInRect(snapshot_, WindowId(w), 998, at, quarter, 35));
    EXPECT_EQ(at, (Point{fx + 250 + 3, fy + 180 + 11}));
    EXPECT_EQ(CountColorPixelsInRect(snapshot_, WindowId(w),
                                     ReduceColour(MakeColour(238, 145, 12), precision),
                                     Rect{at.x - 3, at.y - 11, at.x + 3, at.y + 11}, 0),
              2 * 23);

    // The same bar through a live grab of the desktop, in screen coordinates.
    ASSERT_TRUE(FindResourceInRect(snapshot_, Platform().Windows().DesktopWindow(), 998, at,
                                   Rect{client.x, client.y, client.x + 399, client.y + 299}, 35));
    EXPECT_EQ(at, (Point{client.x + 253, client.y + 191}));
}

// The whole reading path on this screen's depth: a window painted from captures of the practice
// table is found, and its board, tokens and best score read as on a 24-bit screen.
TEST_F(VisionCaptureTest, ReadsTheGameFromAPaintedFixture) {
    const char* fixtures[] = {"practice-play-hand3", "practice-end-345-134",
                              "practice-pick-partial"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const std::string base = std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/" + name;
        Image picture;
        ASSERT_TRUE(ReadImageFile(base + ".png", picture));
        std::ifstream txt(base + ".txt");
        std::map<std::string, std::string> want;
        for (std::string line; std::getline(txt, line);) {
            const std::size_t eq = line.find('=');
            want[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ASSERT_EQ(want["board"].size(), 58u);

        const Window w = desk_.Create({.title = std::string("Fixture ") + name,
                                       .x = 0,
                                       .y = 0,
                                       .width = picture.Width(),
                                       .height = picture.Height()});
        ShowPicture(desk_, w, 0, 0, picture);
        GameScreen screen;
        bool found = false;
        for (int call = 0; call < 7 && !found; ++call) {
            found = screen.Locate();
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(screen.gameWindow, WindowId(w));
        EXPECT_EQ(screen.ReadBoard(), want["board"]);
        EXPECT_EQ(screen.ReadTokens(), std::stoi(want["tokens"]));
        EXPECT_EQ(screen.ReadBest(), std::stoi(want["best"]));
        desk_.Destroy(w);
    }
}

// Once the game is found, a step keeps its answers about the window and captures only the game's
// rows; whatever another program does between two steps is still seen at the next one.
TEST_F(VisionCaptureTest, SeesTheGameRepaintedMovedOrCoveredBetweenSteps) {
    auto load = [](const std::string& name, Image& picture, std::string& board) {
        const std::string base = std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/" + name;
        ASSERT_TRUE(ReadImageFile(base + ".png", picture));
        std::ifstream txt(base + ".txt");
        for (std::string line; std::getline(txt, line);) {
            if (line.rfind("board=", 0) == 0) {
                board = line.substr(6);
            }
        }
        ASSERT_EQ(board.size(), 58u);
    };
    Image play;
    Image end;
    std::string playBoard;
    std::string endBoard;
    load("practice-play-hand3", play, playBoard);
    load("practice-end-345-134", end, endBoard);

    const Window w = desk_.Create(
        {.title = "Game", .x = 0, .y = 0, .width = play.Width(), .height = play.Height()});
    ShowPicture(desk_, w, 0, 0, play);
    GameScreen screen;
    for (int call = 0; call < 7 && !screen.IsValid(); ++call) {
        screen.Locate();
    }
    ASSERT_TRUE(screen.IsValid());
    for (int step = 0; step < 3; ++step) {
        ASSERT_EQ(screen.ReadBoard(), playBoard);
    }

    // Another screen of the game in the same place.
    ShowPicture(desk_, w, 0, 0, end);
    EXPECT_EQ(screen.ReadBoard(), endBoard);
    EXPECT_EQ(screen.ReadTokens(), 345);
    ShowPicture(desk_, w, 0, 0, play);
    EXPECT_EQ(screen.ReadBoard(), playBoard);

    // While the user holds the button down a step changes nothing, though it asked the server
    // for the game's rows before it knew; once the button is up the next step sees the change.
    Display* d = desk_.display();
    XTestFakeMotionEvent(d, -1, DisplayWidth(d, 0) - 1, DisplayHeight(d, 0) - 1, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    const Image held = screen.snapshot;
    ShowPicture(desk_, w, 0, 0, end);
    EXPECT_TRUE(screen.Locate());
    EXPECT_TRUE(screen.snapshot == held);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    EXPECT_EQ(screen.ReadBoard(), endBoard);
    ShowPicture(desk_, w, 0, 0, play);
    EXPECT_EQ(screen.ReadBoard(), playBoard);

    // The window moved by the user: the reading and the clicks follow it.
    const Rect before = screen.locator.currentWindowRect;
    const Point client = desk_.ClientOrigin(w);
    XMoveWindow(desk_.display(), w, client.x + 40, client.y + 30);
    ASSERT_TRUE(
        testing::WaitFor(desk_.display(), [&] { return desk_.ClientOrigin(w).x != client.x; }));
    EXPECT_EQ(screen.ReadBoard(), playBoard);
    const Point moved = desk_.ClientOrigin(w);
    EXPECT_EQ(screen.locator.currentWindowRect.left - before.left, moved.x - client.x);
    EXPECT_EQ(screen.locator.currentWindowRect.top - before.top, moved.y - client.y);

    // Another window over an empty hand slot: nothing is read there.
    const Rect& rect = screen.locator.currentWindowRect;
    const Point slot{rect.left + screen.anchorX - 518, rect.top + screen.anchorY + 259};
    const Window cover = desk_.Create(
        {.title = "Cover", .x = slot.x - 80, .y = slot.y - 80, .width = 200, .height = 160});
    ASSERT_TRUE(testing::WaitFor(desk_.display(), [&] {
        return Platform().Windows().WindowFromPoint(slot) == WindowId(cover);
    }));
    EXPECT_EQ(screen.ReadBoard(), std::string(58, '.'));
    EXPECT_EQ(screen.locator.failure, LocateFailure::kCovered);
    desk_.Destroy(cover);
    desk_.Destroy(w);
}

}  // namespace
}  // namespace zibbo
