// The move executor on the fake desktop: which clicks go out, where, and at what virtual times.

#include <gtest/gtest.h>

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
