// The game window locator on the fake desktop: which window is taken, where the anchor is
// searched, when the zoom reset goes out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/window_finder.h"
#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);

// Paints what the locator looks for around the anchor point (x, y), window coordinates: the
// yellow bar of template 998 centred on it, the dark bar to its right and the orange edge below.
void PaintAnchor(FakeDesktop& desk, WindowId w, int x, int y, bool confirm = true) {
    const Image& bar = LoadTemplateBitmap(998);
    ASSERT_FALSE(bar.Empty());
    desk.Paint(w, {x - bar.Width() / 2, y - bar.Height() / 2}, bar);
    if (confirm) {
        desk.FillRect(w, {x + 35, y - 8, x + 140, y + 10}, MakeColour(33, 33, 33));
        desk.FillRect(w, {x + 20, y + 12, x + 30, y + 28}, MakeColour(255, 150, 0));
    }
}

// The game's dark score bar as a browser draws it at 80 %, where the game cannot be read and
// the zoom reset helps.
void PaintZoomedOutGame(FakeDesktop& desk, WindowId w) {
    desk.FillRect(w, {100, 100, 100 + 136 - 1, 100 + 20 - 1}, MakeColour(33, 33, 33));
}

// A 12 x 10 knob picture for the fallback anchor.
Image Knob() {
    Image knob(12, 10, MakeColour(250, 240, 180));
    for (int y = 2; y < 8; ++y) {
        for (int x = 3; x < 9; ++x) {
            knob.Set(x, y, MakeColour(40, 30, 20));
        }
    }
    return knob;
}

class LocatorTest : public ::testing::Test {
  protected:
    void SetUp() override { InstallBackend(&desk); }
    void TearDown() override { InstallBackend(nullptr); }

    // Locates until found, at most one full region cycle; returns the number of calls.
    int LocateWithin(GameScreen& screen, int calls) {
        for (int i = 1; i <= calls; ++i) {
            if (screen.Locate()) {
                return i;
            }
        }
        return 0;
    }

    FakeDesktop desk{{1920, 1080}};
    ScopedTemplateOverride knob{157, Knob()};
};

TEST_F(LocatorTest, CandidatesNeedSizeTitleClassAndVisibility) {
    struct Case {
        const char* title;
        const char* className;
        int width, height;
        bool minimized, visible, expected;
    };
    const Case cases[] = {
        {"game", "Chromium", 450, 401, false, true, false},
        {"game", "Chromium", 451, 400, false, true, false},
        {"game", "Chromium", 451, 401, false, true, true},
        {"game", "MyButtonHost", 800, 600, false, true, false},
        {"", "Chromium", 800, 600, false, true, false},
        {"Microsoft Store - game", "Chromium", 800, 600, false, true, false},
        {"game", "Chromium", 800, 600, true, true, false},
        {"game", "Chromium", 800, 600, false, false, false},
    };
    for (const Case& c : cases) {
        const WindowId w =
            desk.AddWindow(c.title, c.className, {10, 10, 10 + c.width, 10 + c.height});
        desk.SetMinimized(w, c.minimized);
        desk.SetVisible(w, c.visible);
        EXPECT_EQ(IsCandidateWindow(w), c.expected)
            << c.title << " " << c.className << " " << c.width << "x" << c.height;
        desk.Destroy(w);
    }
}

TEST_F(LocatorTest, TakesTopmostCandidateButNeverTheAssistantsOwnWindow) {
    const WindowId lower = desk.AddWindow("game", "Chromium", {0, 0, 800, 600});
    const WindowId upper = desk.AddWindow("other", "firefox", {100, 100, 900, 700});
    desk.AddWindow("tiny", "Chromium", {0, 0, 200, 200});
    GameScreen screen;
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.gameWindow, upper);
    screen.ownWindow = upper;
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.gameWindow, lower);
}

TEST_F(LocatorTest, ConfirmedWindowStaysWhenAnotherComesOnTop) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, game, 700, 100);
    GameScreen screen;
    ASSERT_EQ(LocateWithin(screen, 6), 2);  // the anchor lies in the top-right quarter
    ASSERT_TRUE(screen.FindGameWindow());   // the anchor's pixel is the game's: confirmed
    EXPECT_EQ(screen.locator.stickyGameWindow, game);

    // A larger window on top, leaving the anchor uncovered: no longer the topmost candidate,
    // the game window stays.
    desk.AddWindow("other", "Chromium", {0, 300, 1200, 1000});
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.gameWindow, game);
    desk.SetMinimized(game, true);
    EXPECT_FALSE(screen.Locate());
    EXPECT_NE(screen.gameWindow, game);
    EXPECT_FALSE(screen.IsValid());
}

TEST_F(LocatorTest, UnconfirmedWindowIsDroppedWhenTheAnchorPixelIsCovered) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, game, 700, 100);
    GameScreen screen;
    ASSERT_EQ(LocateWithin(screen, 6), 2);
    // A small window over the anchor, too small to be a candidate itself.
    desk.AddWindow("popup", "Chromium", {650, 50, 800, 200});
    EXPECT_FALSE(screen.FindGameWindow());
    EXPECT_EQ(screen.gameWindow, kNoWindow);
    EXPECT_EQ(screen.locator.stickyGameWindow, kNoWindow);
}

TEST_F(LocatorTest, EveryBoardPositionHasItsClickPoint) {
    // Offsets from the anchor, position by position.
    const Point kOffsets[kBoardPositions] = {
        {-517, 260}, {-517, 260}, {-517, 260}, {-449, 260}, {-449, 260}, {-449, 260},  // hand
        {-381, 260}, {-381, 260}, {-381, 260}, {-313, 260}, {-313, 260}, {-313, 260},
        {-245, 260}, {-245, 260}, {-245, 260}, {-177, 260}, {-177, 260}, {-177, 260},
        {-109, 260}, {-109, 260}, {-109, 260}, {-41, 260},  {-41, 260},  {-41, 260},
        {-528, 89},  {-528, 89},  {-528, 89},  {-446, 260}, {-446, 260}, {-446, 260},  // play
        {-364, 260}, {-364, 260}, {-364, 260}, {-282, 260}, {-282, 260}, {-282, 260},
        {-511, 143}, {-443, 146}, {-136, 150}, {-72, 150},  // power-ups
        {-304, 327},                                        // pick screen's marker spot
        {-389, 77},  {-250, 76},  {-95, 75},                // pick grid
        {-392, 163}, {-239, 164}, {-88, 165},  {-385, 245}, {-241, 243}, {-90, 244},
        {-304, 327}, {-250, 264}, {-306, 332}, {-304, 327},  // 50-53
        {-304, 327}, {-276, 257}, {-280, 411}, {-212, 354},  // 54-57
    };
    GameScreen screen;
    screen.anchorX = 1000;
    screen.anchorY = 600;
    screen.ComputeClickPoints();
    for (int v = 0; v < kBoardPositions; ++v) {
        EXPECT_EQ(screen.clickPoints[v], (Point{1000 + kOffsets[v].x, 600 + kOffsets[v].y}))
            << "position " << v;
    }
}

TEST_F(LocatorTest, SearchesOneRegionPerCallThenOnlyAroundTheAnchor) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1600, 1000});
    PaintAnchor(desk, game, 1200, 800);  // bottom-right quarter: region 4
    GameScreen screen;
    std::vector<int> regions;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(screen.Locate());
        regions.push_back(screen.locator.searchRegionIndex);
        EXPECT_TRUE(screen.HasWindow());
        EXPECT_FALSE(screen.IsValid());
    }
    EXPECT_TRUE(screen.Locate());
    regions.push_back(screen.locator.searchRegionIndex);
    EXPECT_EQ(screen.anchorX, 1200);
    EXPECT_EQ(screen.anchorY, 800);
    EXPECT_EQ(screen.clickPoints[0], (Point{1200 - 517, 800 + 260}));
    EXPECT_EQ(screen.clickPoints[57], (Point{1200 - 212, 800 + 354}));
    EXPECT_TRUE(screen.Locate());
    regions.push_back(screen.locator.searchRegionIndex);
    EXPECT_EQ(regions, (std::vector<int>{1, 2, 3, 4, 7}));

    // The game disappears: region 7 fails once, then the cycle starts over at 1.
    desk.FillRect(game, {0, 0, 1599, 999}, kWhite);
    EXPECT_FALSE(screen.Locate());
    EXPECT_EQ(screen.locator.searchRegionIndex, 7);
    EXPECT_EQ(screen.anchorX, 0);
    EXPECT_EQ(screen.anchorY, 0);
    EXPECT_FALSE(screen.Locate());
    EXPECT_EQ(screen.locator.searchRegionIndex, 1);
}

TEST_F(LocatorTest, MovingKeepsTheAnchorRegionResizingRestartsTheSearch) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, game, 300, 100);
    GameScreen screen;
    ASSERT_EQ(LocateWithin(screen, 6), 1);
    desk.SetOuterRect(game, {50, 40, 1050, 840});  // moved: pixels kept
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.locator.searchRegionIndex, 7);

    desk.SetOuterRect(game, {50, 40, 1051, 840});  // one pixel wider: repainted
    PaintAnchor(desk, game, 300, 100);
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.locator.searchRegionIndex, 1);
}

TEST_F(LocatorTest, ZoomResetOnceInTheForegroundAfterThreeSeconds) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintZoomedOutGame(desk, game);
    GameScreen screen;
    auto keys = [&] {
        std::vector<std::string> out;
        for (const FakeEvent& e : desk.Events()) {
            if (e.IsKey()) {
                out.push_back(Describe(e));
            }
        }
        return out;
    };
    screen.Locate();  // first seen at t = 0, in the background
    desk.SetTickCount(5000);
    screen.Locate();
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(screen.locator.zoomResetPending);

    desk.SetForeground(game);
    desk.SetTickCount(6000);
    screen.Locate();
    ASSERT_EQ(keys().size(), 4u);
    const std::vector<FakeEvent>& events = desk.Events();
    EXPECT_EQ(events[0].kind, FakeEvent::Kind::kKeyDown);
    EXPECT_EQ(events[0].key, Key::kControl);
    EXPECT_EQ(events[1].kind, FakeEvent::Kind::kKeyDown);
    EXPECT_EQ(events[1].key, Key::kDigit0);
    EXPECT_EQ(events[2].kind, FakeEvent::Kind::kKeyUp);
    EXPECT_EQ(events[2].key, Key::kDigit0);
    EXPECT_EQ(events[3].kind, FakeEvent::Kind::kKeyUp);
    EXPECT_EQ(events[3].key, Key::kControl);
    EXPECT_FALSE(screen.locator.zoomResetPending);
    desk.SetTickCount(20000);
    screen.Locate();
    EXPECT_EQ(keys().size(), 4u);

    // A new game window is timed from when it is first seen, in the foreground or not.
    desk.ClearEvents();
    const WindowId second = desk.AddWindow("game 2", "Google-chrome", {0, 0, 1000, 800});
    PaintZoomedOutGame(desk, second);
    desk.SetForeground(second);
    screen.Locate();
    desk.SetTickCount(22999);
    screen.Locate();
    EXPECT_TRUE(keys().empty());
    desk.SetTickCount(23000);
    screen.Locate();
    EXPECT_EQ(keys().size(), 4u);
}

// The user's zoom is kept where it is not what keeps the game from being read: a game that reads
// (at 1:1 or at a scale) gets no reset, however long its window is in front; nor does a browser
// page without the game.
TEST_F(LocatorTest, NoZoomResetWhereTheGameReadsOrIsNotShown) {
    for (const bool shown : {true, false}) {
        FakeDesktop fresh{{1920, 1080}};
        InstallBackend(&fresh);
        const WindowId w = fresh.AddWindow("page", "Chromium", {0, 0, 1000, 800});
        if (shown) {
            PaintAnchor(fresh, w, 500, 300);
        }
        fresh.SetForeground(w);
        GameScreen screen;
        for (int call = 0; call < 12; ++call) {
            fresh.SetTickCount(uint32_t(call * 1000));
            screen.Locate();
        }
        EXPECT_EQ(screen.IsValid(), shown);
        EXPECT_TRUE(fresh.Events().empty()) << shown;
        InstallBackend(&desk);
    }
}

TEST_F(LocatorTest, NoZoomResetForOtherPrograms) {
    const WindowId w = desk.AddWindow("editor", "Gedit", {0, 0, 1000, 800});
    desk.SetForeground(w);
    GameScreen screen;
    screen.Locate();
    desk.SetTickCount(3000);
    screen.Locate();
    EXPECT_FALSE(screen.locator.zoomResetPending);
    EXPECT_TRUE(desk.Events().empty());
}

TEST_F(LocatorTest, EdgeFrameGetsTheResetOnlyWithAnEdgeChild) {
    const WindowId frame = desk.AddWindow("app", "ApplicationFrameWindow", {0, 0, 1000, 800});
    EXPECT_FALSE(IsBrowserWindow(frame));
    desk.AddChild(frame, "Game - Microsoft EDGE");
    EXPECT_TRUE(IsBrowserWindow(frame));
}

TEST_F(LocatorTest, LeftThirdIsDecidedOnTheBarAnchorOnly) {
    // W = 1000, so W / 3 = 333.
    for (int x : {332, 333}) {
        const WindowId w = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
        PaintAnchor(desk, w, x, 100);
        GameScreen screen;
        ASSERT_GT(LocateWithin(screen, 6), 0) << x;
        EXPECT_EQ(screen.locator.anchorInLeftThird, x == 332) << x;
        desk.Destroy(w);
    }
    const WindowId w = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    desk.Paint(w, {200 - 6, 100 - 5}, Knob());  // knob centred on (200, 100)
    GameScreen screen;
    ASSERT_EQ(LocateWithin(screen, 6), 1);
    EXPECT_EQ(screen.anchorX, 200);
    EXPECT_EQ(screen.anchorY, 100);
    EXPECT_FALSE(screen.locator.anchorInLeftThird);
}

TEST_F(LocatorTest, UnconfirmedBarFallsBackToTheKnob) {
    const WindowId w = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, w, 200, 100, /*confirm=*/false);
    GameScreen screen;
    EXPECT_FALSE(screen.Locate());
    EXPECT_FALSE(screen.IsValid());
    desk.Paint(w, {250 - 6, 150 - 5}, Knob());
    screen.locator = {};
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.anchorX, 250);
    EXPECT_EQ(screen.anchorY, 150);
}

TEST_F(LocatorTest, HeldButtonFreezesTheLocator) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, game, 300, 100);
    GameScreen screen;
    ASSERT_TRUE(screen.Locate());
    desk.SetButtonsSwapped(true);
    desk.SetUserButtonDown(MouseButton::kRight, true);  // the primary button of a left-hander
    desk.FillRect(game, {0, 0, 999, 799}, kWhite);
    const int captures = desk.CaptureCount();
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(desk.CaptureCount(), captures);
    EXPECT_EQ(screen.anchorX, 300);
    desk.SetUserButtonDown(MouseButton::kRight, false);
    EXPECT_FALSE(screen.Locate());
}

// A terminal over the browser's corner, not over the game: after the terminal's search cycle
// the browser below has its turn, from the first region on.
TEST_F(LocatorTest, AWindowOnTopWithoutTheGameHandsOnToTheNextCandidate) {
    const WindowId browser = desk.AddWindow("game", "Chromium", {0, 0, 1600, 1000});
    PaintAnchor(desk, browser, 1200, 800);  // region 4 of the browser
    const WindowId terminal = desk.AddWindow("~ - bash", "XTerm", {-100, -50, 500, 450});
    GameScreen screen;
    screen.ownWindow = desk.AddWindow("Blorp Zibbo", "blorp-zibbo", {1300, 0, 1900, 500});
    std::vector<WindowId> searched;
    std::vector<int> regions;
    bool found = false;
    for (int call = 0; call < 12 && !found; ++call) {
        found = screen.Locate();
        searched.push_back(screen.gameWindow == kNoWindow ? screen.locator.previousWindowHandle
                                                          : screen.gameWindow);
        regions.push_back(screen.locator.searchRegionIndex);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(searched, (std::vector<WindowId>{terminal, terminal, terminal, terminal, terminal,
                                               terminal, browser, browser, browser, browser}));
    EXPECT_EQ(regions, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4}));
    EXPECT_EQ(screen.anchorX, 1200);
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.locator.stickyGameWindow, browser);
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.gameWindow, browser);
}

TEST_F(LocatorTest, CoveredCandidatesAreSkippedAndTheRoundStartsAgain) {
    const WindowId hidden = desk.AddWindow("game", "Chromium", {100, 100, 900, 700});
    PaintAnchor(desk, hidden, 300, 570);
    const WindowId top = desk.AddWindow("editor", "Gedit", {0, 0, 1000, 800});
    GameScreen screen;
    for (int call = 0; call < 13; ++call) {
        EXPECT_FALSE(screen.Locate()) << call;
        EXPECT_EQ(screen.locator.previousWindowHandle, top) << call;
    }
    // Uncovered a little: its turn comes after the top window's cycle.
    desk.SetOuterRect(top, {0, 0, 1000, 650});
    EXPECT_GT(LocateWithin(screen, 13), 0);
    EXPECT_EQ(screen.gameWindow, hidden);
    EXPECT_EQ(screen.anchorY, 570);
}

// Going round the candidates, each keeps its zoom-reset timing and its place in the cycle.
TEST_F(LocatorTest, EachCandidateKeepsItsZoomTimingDuringTheRound) {
    const WindowId lower = desk.AddWindow("other", "firefox", {0, 0, 1000, 800});
    const WindowId upper = desk.AddWindow("browser", "Chromium", {300, 200, 1300, 1000});
    PaintZoomedOutGame(desk, upper);
    desk.SetForeground(upper);
    GameScreen screen;
    auto keyEvents = [&] {
        int n = 0;
        for (const FakeEvent& e : desk.Events()) {
            n += e.IsKey();
        }
        return n;
    };
    for (int call = 0; call < 12; ++call) {  // the upper's cycle, then the lower's
        desk.SetTickCount(uint32_t(call * 200));
        screen.Locate();
        EXPECT_EQ(screen.locator.previousWindowHandle, call < 6 ? upper : lower) << call;
    }
    EXPECT_EQ(keyEvents(), 0);
    desk.SetTickCount(3000);  // 3 s after the upper was first seen, and back to it
    screen.Locate();
    EXPECT_EQ(screen.locator.previousWindowHandle, upper);
    EXPECT_EQ(keyEvents(), 4);
    EXPECT_EQ(screen.locator.searchRegionIndex, 1);
}

TEST_F(LocatorTest, VanishedWindowIsNotFound) {
    const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1000, 800});
    PaintAnchor(desk, game, 300, 100);
    GameScreen screen;
    ASSERT_TRUE(screen.Locate());
    desk.Destroy(game);
    EXPECT_FALSE(screen.Locate());
    EXPECT_FALSE(screen.HasWindow());
    EXPECT_EQ(screen.anchorX, 0);
}

}  // namespace
}  // namespace zibbo
