// The move executor on the fake desktop: which clicks go out, where, and at what virtual times.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/locator_state.h"
#include "screen/move_executor.h"
#include "screen/play_flags.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

using Kind = FakeEvent::Kind;

class ExecutorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallBackend(&desk);
        ResetLocatorState();
        game = desk.AddWindow("game", "Chromium", {100, 50, 1100, 850});
        screen.gameWindow = game;
        screen.anchorX = 700;
        screen.anchorY = 100;
        screen.ComputeClickPoints();
        desk.SetCursorPos(kUserCursor);
        AutoPlayOn = true;
    }
    void TearDown() override {
        SetMessagePump({});
        Settings() = ProgramSettings{};
        AutoPlayOn = false;
        InstallBackend(nullptr);
    }

    std::vector<FakeEvent> Of(Kind kind) const {
        std::vector<FakeEvent> out;
        for (const FakeEvent& e : desk.Events()) {
            if (e.kind == kind) {
                out.push_back(e);
            }
        }
        return out;
    }

    // Expects the button event to land within the executor's jitter box around position v.
    void ExpectAt(const FakeEvent& e, int v) {
        const Point p = screen.clickPoints[v];
        const int x = p.x + 100;
        const int y = p.y + 50;
        EXPECT_TRUE(e.cursor.x >= x - 1 && e.cursor.x <= x) << Describe(e) << " for " << v;
        EXPECT_TRUE(e.cursor.y >= y - 2 && e.cursor.y <= y) << Describe(e) << " for " << v;
    }

    static constexpr Point kUserCursor{5, 7};
    FakeDesktop desk{{1920, 1080}};
    WindowId game = kNoWindow;
    GameScreen screen;
};

TEST_F(ExecutorTest, PacesTwoClicksAndWaitsAfterTheMarkerSpot) {
    ASSERT_EQ(Settings().PlaySpeed, 4);
    EXPECT_TRUE(screen.PerformMove({57, 50}));
    const auto downs = Of(Kind::kButtonDown);
    const auto ups = Of(Kind::kButtonUp);
    const auto moves = Of(Kind::kMove);
    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    ASSERT_EQ(moves.size(), 4u);
    ExpectAt(downs[0], 57);
    ExpectAt(downs[1], 50);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(downs[i].button, MouseButton::kLeft);
        EXPECT_EQ(downs[i].time - moves[2 * i].time, 20u);  // settle before pressing
        EXPECT_GE(ups[i].time - downs[i].time, 8u);
        EXPECT_LE(ups[i].time - downs[i].time, 15u);
        EXPECT_EQ(moves[2 * i + 1].cursor, kUserCursor);  // the user's pointer comes back
        EXPECT_EQ(moves[2 * i + 1].time - ups[i].time, 20u);
    }
    EXPECT_EQ(downs[1].time - ups[0].time, 20u + 900u + 20u);
    EXPECT_EQ(desk.TickCount() - ups[1].time, 20u + 500u);
}

TEST_F(ExecutorTest, PlayAgainOnlyWithAlwaysPlayAgain) {
    Settings().AlwaysPlayAgain = false;
    struct Case {
        std::vector<int32_t> moves;
        size_t clicks;
        uint32_t sleptAfterLastUp;
    };
    const Case cases[] = {{{51}, 0, 0}, {{52}, 0, 0}, {{57, 51}, 1, 20 + 900}};
    for (const Case& c : cases) {
        desk.ClearEvents();
        EXPECT_TRUE(screen.PerformMove(c.moves));
        const auto ups = Of(Kind::kButtonUp);
        ASSERT_EQ(ups.size(), c.clicks);
        if (!ups.empty()) {
            ExpectAt(Of(Kind::kButtonDown)[0], 57);
            EXPECT_EQ(desk.TickCount() - ups.back().time, c.sleptAfterLastUp);
        }
    }
    Settings().AlwaysPlayAgain = true;
    desk.ClearEvents();
    screen.PerformMove({51});
    ASSERT_EQ(Of(Kind::kButtonDown).size(), 1u);
    ExpectAt(Of(Kind::kButtonDown)[0], 51);
}

TEST_F(ExecutorTest, StopsWhenAutoplayIsSwitchedOffDuringAWait) {
    const uint32_t start = desk.TickCount();
    SetMessagePump([&] {
        if (desk.TickCount() - start >= 300) {
            AutoPlayOn = false;
        }
    });
    EXPECT_TRUE(screen.PerformMove({0, 3, 6}));
    ASSERT_EQ(Of(Kind::kButtonDown).size(), 1u);
    ExpectAt(Of(Kind::kButtonDown)[0], 0);
}

TEST_F(ExecutorTest, SwappedButtonsClickWithTheRightButton) {
    desk.SetButtonsSwapped(true);
    screen.PerformMove({36});
    const auto downs = Of(Kind::kButtonDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, MouseButton::kRight);
    EXPECT_EQ(Of(Kind::kButtonUp)[0].button, MouseButton::kRight);
}

TEST_F(ExecutorTest, DoesNothingWithoutGameAutoplayOrAFreeMouse) {
    struct Case {
        const char* what;
        bool autoplay, buttonHeld, anchor;
        std::vector<int32_t> moves;
    };
    const Case cases[] = {
        {"autoplay off", false, false, true, {0}},
        {"button held", true, true, true, {0}},
        {"no anchor", true, false, false, {0}},
        {"empty list", true, false, true, {}},
        {"not a board position", true, false, true, {58}},
        {"negative position", true, false, true, {-1, 0}},
    };
    for (const Case& c : cases) {
        desk.ClearEvents();
        AutoPlayOn = c.autoplay;
        desk.SetUserButtonDown(MouseButton::kLeft, c.buttonHeld);
        screen.anchorX = c.anchor ? 700 : 0;
        screen.anchorY = c.anchor ? 100 : 0;
        EXPECT_TRUE(screen.PerformMove(c.moves)) << c.what;
        EXPECT_TRUE(desk.Events().empty()) << c.what;
    }
}

TEST_F(ExecutorTest, WindowClosedDuringAMoveGetsNoMoreInput) {
    SetMessagePump([&] {
        if (desk.IsWindow(game)) {
            desk.Destroy(game);
        }
    });
    EXPECT_TRUE(screen.PerformMove({0, 3, 6}));
    EXPECT_EQ(Of(Kind::kButtonDown).size(), 1u);
    EXPECT_FALSE(ClickInRect(game, {0, 0, 2, 2}, 0, true, false, 20, 20));
}

// Between moving the pointer and pressing, the desktop changes under the target point: the press
// must not go out, the user's pointer comes back, and the rest of the move is dropped.
TEST_F(ExecutorTest, NoPressWhenTheGameNoLongerShowsTheTargetPoint) {
    struct Case {
        const char* what;
        std::function<void(FakeDesktop&, WindowId game)> change;
    };
    const Case cases[] = {
        {"closed, another window beneath",
         [](FakeDesktop& d, WindowId g) {
             d.Lower(d.AddWindow("editor", "Gedit", {0, 0, 1920, 1080}));
             d.Destroy(g);
         }},
        {"covered by a new window",
         [](FakeDesktop& d, WindowId) {
             d.AddWindow("terminal", "XTerm", {0, 0, 1920, 1080});
         }},
        {"moved away",
         [](FakeDesktop& d, WindowId g) {
             d.SetOuterRect(g, {1200, 50, 1900, 850});
         }},
        {"hidden", [](FakeDesktop& d, WindowId g) { d.SetVisible(g, false); }},
        // The game still shows the target, but the pointer is not on it: a press would land on
        // the other window.
        {"pointer moved onto another window",
         [](FakeDesktop& d, WindowId) {
             d.AddWindow("editor", "Gedit", {1200, 0, 1920, 1080});
             d.SetCursorPos({1500, 500});
         }},
    };
    for (const Case& c : cases) {
        FakeDesktop d{{1920, 1080}};
        InstallBackend(&d);
        const WindowId g = d.AddWindow("game", "Chromium", {100, 50, 1100, 850});
        GameScreen s;
        s.gameWindow = g;
        s.anchorX = 700;
        s.anchorY = 100;
        s.ComputeClickPoints();
        d.SetCursorPos(kUserCursor);
        bool changed = false;
        d.OnSleep([&](FakeDesktop& fd) {
            // The first wait of the move is the settle time right after the pointer moved.
            if (!changed && !fd.Events().empty() && fd.Events().back().kind == Kind::kMove) {
                changed = true;
                c.change(fd, g);
            }
        });
        EXPECT_TRUE(s.PerformMove({0, 3, 6})) << c.what;
        EXPECT_TRUE(changed) << c.what;
        std::vector<FakeEvent> moves;
        for (const FakeEvent& e : d.Events()) {
            EXPECT_EQ(e.kind, Kind::kMove) << c.what << ": " << Describe(e);
            moves.push_back(e);
        }
        ASSERT_EQ(moves.size(), 2u) << c.what;  // to the target and straight back, nothing more
        EXPECT_EQ(moves[1].cursor, kUserCursor) << c.what;
        d.OnSleep({});
        InstallBackend(&desk);
    }
}

TEST_F(ExecutorTest, WaitsAcrossTheTickCounterWrap) {
    desk.SetTickCount(0xFFFFFF00u);
    int pumped = 0;
    SetMessagePump([&] { ++pumped; });
    WaitWithMessages(500);
    EXPECT_EQ(desk.TickCount(), 500u - 0x100u);
    EXPECT_EQ(pumped, 500);
}

}  // namespace
}  // namespace zibbo
