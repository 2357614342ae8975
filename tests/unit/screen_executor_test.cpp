// The move executor on the fake desktop: which clicks go out, where, and at what virtual times.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "screen/move_executor.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

using Kind = FakeEvent::Kind;

class ExecutorTest : public ::testing::Test {
  public:
    void SetUp() override {
        InstallBackend(&desk);
        game = desk.AddWindow("game", "Chromium", {100, 50, 1100, 850});
        screen.gameWindow = game;
        screen.anchorX = 700;
        screen.anchorY = 100;
        screen.ComputeClickPoints();
        desk.SetCursorPos(kUserCursor);
    }
    void TearDown() override {
        Settings() = ProgramSettings{};
        InstallBackend(nullptr);
    }

    // Runs a move step by step in virtual time, as the controller's click timer would: `before`
    // runs ahead of each step after the first (with the step's number) and may change the desktop
    // or say that the owner stopped.
    MoveResult Run(const std::vector<int32_t>& moves,
                   const std::function<void(int step, bool& ownerRuns)>& before = {}) {
        executor.Begin(screen, moves, MoveOwner::kAutoPlay, true, 900);
        bool ownerRuns = true;
        for (int step = 0; step < 100; ++step) {
            if (step > 0 && before) {
                before(step, ownerRuns);
            }
            const MoveExecutor::Step s = executor.Next(screen, ownerRuns);
            if (s.done) {
                break;
            }
            desk.Sleep(s.nextMs);
        }
        EXPECT_FALSE(executor.Busy());
        return executor.Result();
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
    MoveExecutor executor;
};

TEST_F(ExecutorTest, PacesTwoClicksAndWaitsAfterTheMarkerSpot) {
    ASSERT_EQ(Settings().PlaySpeed, 4);
    const MoveResult result = screen.PerformMove({57, 50});
    EXPECT_EQ(result.outcome, MoveResult::Outcome::kClicked);
    EXPECT_EQ(result.clicks, 2);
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
        const MoveResult result = screen.PerformMove(c.moves);
        EXPECT_EQ(result.outcome, MoveResult::Outcome::kRefused);
        EXPECT_EQ(result.clicks, int(c.clicks));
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

// Whatever changes between two clicks of a move ends it: the clicks after the first were worked
// out from a board that is no longer what the screen shows.
struct BetweenClicks {
    const char* what;
    MoveResult::Outcome outcome;
    std::function<void(ExecutorTest& t, bool& ownerRuns)> change;
};

class ExecutorChangeTest : public ExecutorTest,
                           public ::testing::WithParamInterface<BetweenClicks> {};

TEST_P(ExecutorChangeTest, DropsTheRestOfTheMove) {
    const BetweenClicks& c = GetParam();
    const MoveResult result = Run({0, 3, 6}, [&](int step, bool& ownerRuns) {
        if (step == 1) {
            c.change(*this, ownerRuns);
        }
    });
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.clicks, 1);
    EXPECT_FALSE(result.why.empty());
    ASSERT_EQ(Of(Kind::kButtonDown).size(), 1u);
    ExpectAt(Of(Kind::kButtonDown)[0], 0);
    // Nothing moved the pointer after the first click gave it back to the user.
    EXPECT_EQ(Of(Kind::kMove).size(), 2u);
    EXPECT_EQ(desk.CursorPos(), kUserCursor);
}

using Outcome = MoveResult::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Executor, ExecutorChangeTest,
    ::testing::Values(BetweenClicks{"OwnerStopped", Outcome::kDropped,
                                    [](ExecutorTest&, bool& ownerRuns) { ownerRuns = false; }},
                      BetweenClicks{
                          "DialogOpened", Outcome::kDropped,
                          [](ExecutorTest& t, bool&) { t.executor.Drop("a dialog opened"); }},
                      BetweenClicks{"PrimaryButtonHeld", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.desk.SetUserButtonDown(MouseButton::kLeft, true);
                                    }},
                      BetweenClicks{"MiddleButtonHeld", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.desk.SetUserButtonDown(MouseButton::kMiddle, true);
                                    }},
                      BetweenClicks{"WindowMoved", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.desk.SetOuterRect(t.game, {110, 50, 1110, 850});
                                    }},
                      BetweenClicks{"WindowResized", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.desk.SetOuterRect(t.game, {100, 50, 1000, 850});
                                    }},
                      BetweenClicks{"WindowCovered", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.desk.AddWindow("terminal", "XTerm", {0, 0, 1920, 1080});
                                    }},
                      BetweenClicks{"WindowClosed", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) { t.desk.Destroy(t.game); }},
                      BetweenClicks{"AnchorFoundElsewhere", Outcome::kRefused,
                                    [](ExecutorTest& t, bool&) {
                                        t.screen.anchorX = 720;  // read again and found 20 px off
                                    }}),
    [](const ::testing::TestParamInfo<BetweenClicks>& info) {
        return std::string(info.param.what);
    });

TEST_F(ExecutorTest, WaitsForTheUsersPointerToRestBeforeTheNextClick) {
    const Point rest{300, 400};
    uint32_t restedAt = 0;
    const MoveResult result = Run({0, 3}, [&](int step, bool&) {
        // The user moves the pointer during the gap and for 300 ms into the next step's time.
        if (step == 1) {
            desk.SetCursorPos({250, 350});
        } else if (step <= 7) {
            desk.SetCursorPos({250 + 10 * step, 350 + 10 * step});
            restedAt = desk.TickCount();
        }
    });
    ASSERT_EQ(result.outcome, MoveResult::Outcome::kClicked);
    const auto downs = Of(Kind::kButtonDown);
    ASSERT_EQ(downs.size(), 2u);
    ExpectAt(downs[1], 3);
    const auto moves = Of(Kind::kMove);
    // The second click went out only once the pointer had rested for half a second ...
    EXPECT_GE(moves[2].time - restedAt, MoveExecutor::kPointerStillMs);
    EXPECT_LT(moves[2].time - restedAt,
              MoveExecutor::kPointerStillMs + 2 * MoveExecutor::kPointerPollMs);
    // ... and the pointer went back to where the user left it.
    EXPECT_EQ(moves.back().cursor, (Point{250 + 70, 350 + 70}));
    EXPECT_NE(rest, moves.back().cursor);
}

// The user grabs the pointer in the few milliseconds the executor holds it: no press goes out
// wherever the user is pointing, and the pointer is not snatched back.
TEST_F(ExecutorTest, AUserWhoTakesThePointerDuringAClickKeepsIt) {
    for (const bool beforePress : {true, false}) {
        SCOPED_TRACE(beforePress ? "before the press" : "after the press");
        desk.ClearEvents();
        desk.SetCursorPos(kUserCursor);
        executor.PointerLeftAt(kUserCursor);
        const Point user{1500, 900};
        bool moved = false;
        desk.OnSleep([&](FakeDesktop& d) {
            const bool pressed = !Of(Kind::kButtonUp).empty();
            if (!moved && !d.Events().empty() && pressed != beforePress) {
                moved = true;
                d.SetCursorPos(user);
            }
        });
        const MoveResult result = Run({0});
        desk.OnSleep({});
        EXPECT_TRUE(moved);
        EXPECT_EQ(desk.CursorPos(), user);
        EXPECT_EQ(Of(Kind::kButtonDown).size(), beforePress ? 0u : 1u);
        EXPECT_EQ(result.clicks, beforePress ? 0 : 1);
    }
}

TEST_F(ExecutorTest, DropsTheMoveWhileTheUserKeepsUsingThePointer) {
    int step = 0;
    const MoveResult result = Run({0, 3}, [&](int s, bool&) {
        step = s;
        desk.SetCursorPos({200 + s, 300});  // never still
    });
    EXPECT_EQ(result.outcome, MoveResult::Outcome::kDropped);
    EXPECT_EQ(result.clicks, 1);
    EXPECT_EQ(Of(Kind::kButtonDown).size(), 1u);
    EXPECT_EQ(Of(Kind::kMove).size(), 2u);  // the first click's trip only
    // Dropped once the user had been at it for longer than the gap between clicks (900 ms).
    EXPECT_GE((step - 1) * MoveExecutor::kPointerPollMs, 900u);
    EXPECT_LE((step - 1) * MoveExecutor::kPointerPollMs, 900u + 2 * MoveExecutor::kPointerPollMs);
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
        bool ownerRuns, buttonHeld, anchor;
        std::vector<int32_t> moves;
    };
    const Case cases[] = {
        {"owner stopped", false, false, true, {0}},
        {"button held", true, true, true, {0}},
        {"no anchor", true, false, false, {0}},
        {"empty list", true, false, true, {}},
        {"not a board position", true, false, true, {58}},
        {"negative position", true, false, true, {-1, 0}},
    };
    for (const Case& c : cases) {
        desk.ClearEvents();
        desk.SetUserButtonDown(MouseButton::kLeft, c.buttonHeld);
        screen.anchorX = c.anchor ? 700 : 0;
        screen.anchorY = c.anchor ? 100 : 0;
        executor.Begin(screen, c.moves, MoveOwner::kAutoPlay, true, 900);
        EXPECT_TRUE(executor.Next(screen, c.ownerRuns).done) << c.what;
        EXPECT_EQ(executor.Result().clicks, 0) << c.what;
        EXPECT_NE(executor.Result().outcome, MoveResult::Outcome::kClicked) << c.what;
        EXPECT_TRUE(desk.Events().empty()) << c.what;
    }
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
        EXPECT_EQ(s.PerformMove({0, 3, 6}).clicks, 0) << c.what;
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

}  // namespace
}  // namespace zibbo
