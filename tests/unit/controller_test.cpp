// The play controller on the fake desktop in virtual time: practice-table captures are painted
// into a browser window, and the controller's timers run through the headless driver as the
// window's event loop would run them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/controller/counter_line.h"
#include "app/controller/headless_driver.h"
#include "app/controller/stall_guard.h"
#include "engine/board.h"
#include "platform/fake/fake_desktop.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

using Kind = FakeEvent::Kind;

class FakeDateTime final : public LocalDateTime {
  public:
    int64_t NowSeconds() override { return now; }
    int64_t now = 1'000'000;
};

// The move engine, or, once `fixed` is set, the same move for every board: the practice
// captures' own moves are one click each, and the executor's checks between clicks need more.
class TestEngine final : public Engine {
  public:
    TestEngine() : Engine(1) {}
    MoveList ChooseMove(const Board& board, bool displayOnly) override {
        return fixed.empty() ? Engine::ChooseMove(board, displayOnly) : fixed;
    }
    MoveList fixed;
};

Image Fixture(const std::string& name) {
    Image picture;
    std::string why;
    const std::string path =
        std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/practice-" + name + ".png";
    EXPECT_TRUE(ReadImageFile(path, picture, &why)) << path << ": " << why;
    return picture;
}

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallBackend(&desk);
        Settings() = ProgramSettings{};
        OpenGame({0, 0, 1600, 1000});
        driver.Controller().SetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Settings() = ProgramSettings{};
        InstallBackend(nullptr);
    }

    void OpenGame(Rect outer) {
        game = desk.AddWindow("Practice table - Chromium", "Chromium", outer);
        desk.Activate(game);
    }
    void Show(const std::string& name) {
        if (!pictures.count(name)) {
            pictures[name] = Fixture(name);
        }
        desk.Paint(game, {0, 0}, pictures[name]);
    }
    // Lets the status timer find the game (six regions at most, 500 ms apart).
    void FindGame() {
        ASSERT_TRUE(driver.RunUntil([&] { return screen.IsValid(); }, 5000));
    }
    // Switches autoplay on with the game found and its zoom reset over, and runs to the first
    // press.
    void StartAutoPlayToFirstPress() {
        Show("play-seed7");
        ASSERT_TRUE(driver.RunUntil(
            [&] { return screen.IsValid() && !screen.locator.zoomResetPending; }, 10000));
        desk.ClearEvents();
        controller.ToggleAutoPlay();
        ASSERT_TRUE(controller.AutoPlayOn());
        ASSERT_TRUE(driver.RunUntil([&] { return Presses() == 1; }, 2000));
    }
    int Presses() const {
        return int(std::count_if(desk.Events().begin(), desk.Events().end(),
                                 [](const FakeEvent& e) { return e.kind == Kind::kButtonDown; }));
    }
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    FakeDesktop desk{{1920, 1080}};
    // The driver starts its timers on the desktop's clock as it is built.
    bool installed = (InstallBackend(&desk), true);
    WindowId game = kNoWindow;
    std::map<std::string, Image> pictures;
    TestEngine engine;
    WindowId cover = kNoWindow;
    GameScreen screen;
    FakeDateTime dateTime;
    HeadlessDriver driver{screen, engine, dateTime};
    PlayController& controller = driver.Controller();
    TimerQueue& timers = driver.Timers();
    RecordingWindow& window = driver.Window();
    std::vector<std::string> log;
};

TEST_F(ControllerTest, PlayTimerIsReArmedAfterEachTickByPlaySpeed) {
    struct Case {
        int speed;
        uint32_t period;
    };
    for (const Case c : {Case{1, 600}, Case{4, 900}, Case{10, 1500}}) {
        SCOPED_TRACE(c.speed);
        Settings().PlaySpeed = c.speed;
        Show("play-seed7");
        FindGame();
        controller.ToggleAutoPlay();
        ASSERT_TRUE(controller.AutoPlayOn());
        EXPECT_FALSE(timers.IsRunning(kStatusTimer));
        timers.ClearCalls();
        driver.RunFor(c.period + c.period / 2);  // one tick, with its one click
        const std::vector<TimerQueue::Call> expected = {{kPlayTimer, std::nullopt},
                                                        {kPlayTimer, c.period}};
        std::vector<TimerQueue::Call> play;
        for (const TimerQueue::Call& call : timers.Calls()) {
            if (call.id == kPlayTimer) {
                play.push_back(call);
            }
        }
        EXPECT_EQ(play, expected);
        EXPECT_EQ(Presses(), 1);
        controller.ToggleAutoPlay();
        EXPECT_EQ(timers.Period(kStatusTimer), 500u);
        EXPECT_FALSE(timers.IsRunning(kPlayTimer));
        EXPECT_FALSE(timers.IsRunning(kClockTimer));
        desk.ClearEvents();
    }
}

TEST_F(ControllerTest, AutoPlayWithoutAGameChangesNothing) {
    desk.Destroy(game);
    driver.RunFor(3000);
    EXPECT_EQ(window.texts[kStateSlot], "Game Not Found");
    timers.ClearCalls();
    controller.ToggleAutoPlay();
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_TRUE(timers.Calls().empty());
    EXPECT_FALSE(window.autoPlayRunningFace);
}

TEST_F(ControllerTest, WithoutAGameTheSessionHintIsShownAndLoggedOnce) {
    desk.Destroy(game);
    const std::string hint = "start the browser with --ozone-platform=x11";
    controller.SetNoGameHint(hint);
    driver.RunFor(3000);
    EXPECT_EQ(window.texts[kStateSlot], PlayController::kNoGameHintText);
    EXPECT_LE(std::string(PlayController::kNoGameHintText).size(), 23u);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [&](const std::string& l) { return l.find(hint) != std::string::npos; }),
        1);

    controller.SetNoGameHint("");
    driver.RunFor(1000);
    EXPECT_EQ(window.texts[kStateSlot], "Game Not Found");
}

TEST_F(ControllerTest, HintsShowOrPlayOneMoveAndSlowTheStatusTimer) {
    Show("play-seed7");
    FindGame();
    EXPECT_EQ(window.texts[kStateSlot], "Monitoring game");
    const MoveList best = engine.ChooseMove(Board(screen.ReadBoard()), true);
    ASSERT_FALSE(best.empty());

    controller.ShowHint();
    EXPECT_EQ(window.hint, best);
    EXPECT_EQ(window.board, screen.ReadBoard());
    EXPECT_EQ(Presses(), 0);
    EXPECT_EQ(timers.Period(kStatusTimer), 1000u);
    driver.RunFor(5000);
    EXPECT_EQ(timers.Period(kStatusTimer), 1000u);

    controller.PlayHint();
    ASSERT_TRUE(driver.RunUntil([&] { return !controller.MoveInProgress(); }, 5000));
    EXPECT_EQ(Presses(), int(best.size()));
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_FALSE(controller.PlayHintRunning());
    EXPECT_TRUE(controller.playReady);
    EXPECT_TRUE(Logged("play hint board=GG3PP2"));

    controller.ToggleAutoPlay();
    controller.ToggleAutoPlay();
    EXPECT_EQ(timers.Period(kStatusTimer), 500u);
    // Neither hint runs while autoplay does.
    controller.ToggleAutoPlay();
    desk.ClearEvents();
    window.hint.clear();
    controller.ShowHint();
    controller.PlayHint();
    EXPECT_TRUE(window.hint.empty());
    EXPECT_EQ(Presses(), 0);
}

// Each row shows one screen and reads it once (a monitor step); the counters after it.
TEST_F(ControllerTest, CountsEachGameOnceWithItsTokensAndTheBestScore) {
    Settings().AlwaysHint = false;
    struct Row {
        const char* screen;
        int games, tokens, best;
    };
    // A game counts once it was seen in play: not an end screen read first, nor one after a
    // pick screen alone.
    const Row rows[] = {
        {"end-9-78", 0, 0, 78},       {"play-seed7", 0, 0, 78},     {"end-345-134", 1, 345, 134},
        {"end-345-134", 1, 345, 134}, {"end-345-134", 1, 345, 134}, {"play-seed7", 1, 345, 134},
        {"end-120-102", 2, 465, 134}, {"pick-full", 2, 465, 134},   {"end-0-149", 2, 465, 149},
        {"play-seed7", 2, 465, 149},  {"end-678-56", 3, 1143, 149},
    };
    Show(rows[0].screen);
    FindGame();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        Show(row.screen);
        controller.MonitorStep();
        EXPECT_EQ(controller.counters.games, row.games);
        EXPECT_EQ(controller.counters.tokens, row.tokens);
        EXPECT_EQ(controller.counters.best, row.best);
    }
    EXPECT_EQ(window.texts[kCounterSlot], "Games:3  Tokens:1143  Best:149");

    // A game end seen while the browser is in the background does not re-arm the count.
    Show("play-seed7");
    desk.SetForeground(kNoWindow);
    controller.MonitorStep();
    desk.Activate(game);
    Show("end-9-78");
    controller.MonitorStep();
    EXPECT_EQ(controller.counters.games, 3);
}

TEST_F(ControllerTest, AGameInTheLeftThirdAddsItsTokensButNoGame) {
    desk.SetScreenSize({3200, 1080});
    desk.Destroy(game);
    OpenGame({0, 0, 3000, 1000});
    Settings().AlwaysHint = false;
    Show("play-seed7");
    FindGame();
    ASSERT_TRUE(screen.locator.anchorInLeftThird);
    Show("end-345-134");
    controller.MonitorStep();
    EXPECT_EQ(controller.counters.games, 0);
    EXPECT_EQ(controller.counters.tokens, 345);
}

TEST_F(ControllerTest, CounterLineAndElapsedTimeTexts) {
    // Long runs tighten the line so it stays on its panel (the X11 DPI test measures the real
    // font against the panel for the same lines).
    const struct {
        int32_t games, tokens, best;
        const char* line;
    } lines[] = {
        {0, 0, 0, "Games:0  Tokens:0  Best:0"},
        {99, 1999, 149, "Games:99  Tokens:1999  Best:149"},
        {100, 5, 7, "Game:100  Tokens:5  Best:7"},
        {150, 99999, 1999, "Game:150 Tokens:99999 Best:1999"},
        {1440, 2878560, 1999, "G:1440 T:2878560 B:1999"},
    };
    for (const auto& c : lines) {
        EXPECT_EQ(FormatCounterLine(c.games, c.tokens, c.best), c.line);
        EXPECT_LE(CounterLineWidth(c.line), kCounterLineRoom) << c.line;
    }
    EXPECT_EQ(FormatElapsed(0), "00:00:00");
    EXPECT_EQ(FormatElapsed(3 * 3600 + 25 * 60 + 9), "03:25:09");
    EXPECT_EQ(FormatElapsed(25 * 3600 + 1), "01:00:01");  // a time of day: wraps after 24 h
    EXPECT_EQ(FormatElapsed(-5), "00:00:00");

    // The 100th game switches the line's format.
    Settings().AlwaysHint = false;
    Show("play-seed7");
    FindGame();
    controller.counters.games = 99;
    Show("end-9-78");
    controller.MonitorStep();
    EXPECT_EQ(window.texts[kCounterSlot], "Game:100  Tokens:9  Best:78");
}

TEST_F(ControllerTest, BestScoreIgnoresReadingsOutsideOneTo149) {
    Settings().AlwaysHint = false;
    Show("play-seed7");
    FindGame();
    controller.counters.best = 100;
    Show("pick-full");  // not in play, no best score shown: reads 0
    controller.MonitorStep();
    EXPECT_EQ(controller.counters.best, 100);
    EXPECT_EQ(window.texts[kCounterSlot], "Games:0  Tokens:0  Best:100");
    Show("end-0-149");
    controller.MonitorStep();
    EXPECT_EQ(controller.counters.best, 149);
}

TEST_F(ControllerTest, ElapsedTimeShowsOnlyAfterTheFirstMinute) {
    Show("play-seed7");
    FindGame();
    EXPECT_EQ(timers.Period(kShowClockTimer), 60000u);
    controller.ToggleAutoPlay();
    EXPECT_EQ(timers.Period(kClockTimer), 1000u);
    dateTime.now += 5;
    controller.OnTimer(kClockTimer);
    EXPECT_EQ(window.texts[kElapsedSlot], "");
    controller.OnTimer(kShowClockTimer);
    EXPECT_FALSE(timers.IsRunning(kShowClockTimer));
    dateTime.now += 3600;
    controller.OnTimer(kClockTimer);
    EXPECT_EQ(window.texts[kElapsedSlot], "01:00:05");
}

TEST_F(ControllerTest, EndOfGameStopsAutoplayUnlessPlayingAgain) {
    Settings().AlwaysPlayAgain = false;
    Settings().PlayTime = 6;
    Show("play-seed7");
    FindGame();
    controller.ToggleAutoPlay();
    EXPECT_FALSE(Settings().AlwaysPlayAgain);
    EXPECT_FALSE(timers.IsRunning(kPlayLimitTimer));
    driver.RunFor(1000);
    EXPECT_TRUE(controller.AutoPlayOn());
    Show("end-345-134");
    desk.ClearEvents();
    driver.RunFor(1000);
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), 0);  // the play-again button is left alone
    EXPECT_EQ(controller.counters.games, 1);
    EXPECT_TRUE(Logged("stopping autoplay: end of the game"));

    // The user stops autoplay during the step that reads the end screen: it stays stopped.
    Show("play-seed7");
    driver.RunFor(600);
    controller.ToggleAutoPlay();
    ASSERT_TRUE(controller.AutoPlayOn());
    controller.SetStepObserver([&](const PlayController::Step& step) {
        if (step.kind == PlayController::Step::Kind::kAutoPlay && controller.AutoPlayOn()) {
            controller.ToggleAutoPlay();
        }
    });
    Show("end-345-134");
    driver.RunFor(2000);
    EXPECT_FALSE(controller.AutoPlayOn());
}

// The play-time limit is a rule of the run: it plays again until the limit and then ends with
// the game, and neither the settings record (which Options opens and saves) nor the file changes.
TEST_F(ControllerTest, LimitedPlayTimePlaysAgainUntilTheLimitWithoutTouchingTheSettings) {
    const std::string ini = ::testing::TempDir() + "/limit-Fenwright.ini";
    OverrideSettingsFilePath(ini);
    Settings().AlwaysPlayAgain = false;
    Settings().PlayTime = 0;
    ASSERT_TRUE(SaveSettings(Settings()));
    const ProgramSettings before = Settings();
    const std::string fileBefore = ReadFileBytes(ini).bytes;
    ASSERT_FALSE(fileBefore.empty());

    Show("play-seed7");
    FindGame();
    controller.ToggleAutoPlay();
    EXPECT_TRUE(controller.PlaysAgain());
    EXPECT_EQ(timers.Period(kPlayLimitTimer), 3'600'000u);
    Show("end-345-134");
    desk.ClearEvents();
    driver.RunFor(1000);
    EXPECT_TRUE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), 1);  // play again

    controller.OnTimer(kPlayLimitTimer);
    EXPECT_FALSE(timers.IsRunning(kPlayLimitTimer));
    EXPECT_FALSE(controller.PlaysAgain());
    EXPECT_TRUE(controller.AutoPlayOn());  // the limit ends autoplay with the game, not at once
    driver.RunFor(1000);
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), 1);

    // Switched on and off again by hand: the next run has its own limit.
    controller.ToggleAutoPlay();
    EXPECT_TRUE(controller.PlaysAgain());
    controller.ToggleAutoPlay();
    EXPECT_TRUE(Settings() == before);
    EXPECT_EQ(ReadFileBytes(ini).bytes, fileBefore);
    OverrideSettingsFilePath("");
}

TEST_F(ControllerTest, HoldingTheButtonThreeSecondsStopsAutoplayExceptOverAutoPlay) {
    Show("play-seed7");
    FindGame();
    for (const bool overButton : {false, true}) {
        SCOPED_TRACE(overButton);
        controller.ToggleAutoPlay();
        ASSERT_TRUE(controller.AutoPlayOn());
        desk.SetCursorPos({1700, 500});
        window.autoPlayButton = overButton ? Rect{1690, 490, 1760, 520} : Rect{};
        desk.ClearEvents();
        desk.SetUserButtonDown(MouseButton::kLeft, true);
        driver.RunFor(2500);
        EXPECT_TRUE(controller.AutoPlayOn());
        EXPECT_EQ(Presses(), 0);         // a short hold only pauses the play
        desk.SetCursorPos({1705, 508});  // within 15 pixels
        driver.RunFor(3000);
        EXPECT_EQ(controller.AutoPlayOn(), overButton);
        desk.SetUserButtonDown(MouseButton::kLeft, false);
        if (controller.AutoPlayOn()) {
            controller.ToggleAutoPlay();
        }
    }
}

TEST_F(ControllerTest, StatusTimerLeavesTheWindowAloneWhileTheBugReportIsOpen) {
    Show("play-seed7");
    window.bugReportOpen = true;
    driver.RunFor(4000);
    EXPECT_EQ(window.texts[kStateSlot], "");
    EXPECT_EQ(window.board, "");
    window.bugReportOpen = false;
    FindGame();
    driver.RunFor(600);
    EXPECT_EQ(window.texts[kStateSlot], "Monitoring game");
    EXPECT_EQ(window.board.substr(0, 6), "GG3PP2");
}

// The window autoplay plays in goes: autoplay stops at once, and the status says why until the
// game is read again.
TEST_F(ControllerTest, AutoplayStopsWhenTheGameWindowGoes) {
    struct Case {
        const char* what;
        std::function<void()> lose;
        std::function<void()> bringBack;
        const char* status;
    };
    const Case cases[] = {
        {"closed", [&] { desk.Destroy(game); },
         [&] {
             OpenGame({0, 0, 1600, 1000});
             Show("play-seed7");
         },
         "Game window closed"},
        {"minimised", [&] { desk.SetMinimized(game, true); },
         [&] { desk.SetMinimized(game, false); }, "Game window minimised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAutoPlayToFirstPress();
        c.lose();
        driver.RunFor(1000);
        EXPECT_FALSE(controller.AutoPlayOn());
        EXPECT_FALSE(window.autoPlayRunningFace);
        EXPECT_EQ(timers.Period(kStatusTimer), 500u);
        // Over the status timer's "Game Not Found".
        driver.RunFor(1500);
        EXPECT_EQ(window.texts[kStateSlot], c.status);
        c.bringBack();
        driver.RunFor(4000);
        EXPECT_EQ(window.texts[kStateSlot], "Monitoring game");
    }
    EXPECT_TRUE(Logged("stopping autoplay: the game's browser window was closed"));
    EXPECT_TRUE(Logged("stopping autoplay: the game's browser window was minimised"));
}

// A game that cannot be read: a window too small for it, another window over its hand, a picture
// in which nothing but the anchor matches (drawn at a size the readers do not know), or no game
// at all any more. Read from the pixels alone, each of the first three once gave a game end (the
// anchor's own bar taken for the play-again bar), a game counted and a click at the play-again
// spot. Now nothing is counted or clicked, the status says why in the window and after a few
// steps autoplay stops with that text, until the game reads again.
TEST_F(ControllerTest, AnUnreadableGameIsNeitherCountedNorClickedAndTheStatusSaysWhy) {
    constexpr int X = 970;  // the anchor of the practice captures
    constexpr int Y = 197;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> cure;
        const char* watching;  // the status before autoplay
        const char* stopped;   // the status autoplay stops with
        const char* advice;
        // Ctrl+0 before the stop: only where the game's score bar shows a scale that does not
        // read (the user's zoom is theirs to keep).
        bool zoomReset;
    };
    const Case cases[] = {
        {"cut off",
         [&] {
             desk.SetOuterRect(game, {0, 0, 800, 520});
             Show("cut-off");
         },
         [&] {
             desk.SetOuterRect(game, {0, 0, 1600, 1000});
             Show("play-seed7");
         },
         "Game cut off", "Game cut off", "make the window larger", false},
        {"covered",
         [&] {
             cover = desk.AddWindow("Notes", "Gedit", {X - 560, Y + 200, X - 280, Y + 360});
         },
         [&] { desk.Destroy(cover); }, "Game covered", "Game covered", "move it off", false},
        {"nothing but the anchor",
         [&] {
             desk.FillRect(game, {X - 600, Y + 40, X + 240, Y + 460}, MakeColour(24, 64, 56));
         },
         [&] { Show("play-seed7"); }, "Game unreadable", "Game unreadable",
         "nothing on it can be read", false},
        {"no game",
         [&] {
             desk.FillRect(game, {0, 0, 1599, 999}, MakeColour(24, 64, 56));
         },
         [&] { Show("play-seed7"); }, "Searching for game area", "Game area not found",
         "not found in the browser window", false},
        {"zoomed out to 80 %",
         [&] {
             // The score bar as a browser draws it at 80 %: the scale is seen, the game does not
             // read, and resetting the page zoom is what helps.
             desk.FillRect(game, {0, 0, 1599, 999}, MakeColour(24, 64, 56));
             desk.FillRect(game, {100, 100, 100 + 136 - 1, 100 + 20 - 1}, MakeColour(33, 33, 33));
         },
         [&] { Show("play-seed7"); }, "Zoom 80%: unreadable", "Zoom 80%: unreadable",
         "drawn at 80% of its size", true},
    };
    Settings().AlwaysPlayAgain = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Watching: a game seen in play, then the unreadable picture.
        Show("play-seed7");
        driver.RunFor(1500);
        ASSERT_EQ(window.texts[kStateSlot], "Monitoring game");
        c.spoil();
        driver.RunFor(3500);
        EXPECT_EQ(window.texts[kStateSlot], c.watching);
        EXPECT_EQ(controller.counters.games, 0);
        EXPECT_EQ(window.board, std::string(58, '.'));
        c.cure();
        driver.RunFor(3500);
        EXPECT_EQ(window.texts[kStateSlot], "Monitoring game");

        // Playing: the same picture after the first move.
        StartAutoPlayToFirstPress();
        desk.ClearEvents();
        c.spoil();
        EXPECT_TRUE(driver.RunUntil([&] { return !controller.AutoPlayOn(); }, 30000));
        EXPECT_EQ(Presses(), 0);
        const auto keys =
            std::count_if(desk.Events().begin(), desk.Events().end(),
                          [](const FakeEvent& e) { return e.kind == Kind::kKeyDown; });
        EXPECT_EQ(keys, c.zoomReset ? 2 : 0);  // Control and "0"
        EXPECT_EQ(controller.counters.games, 0);
        EXPECT_FALSE(window.autoPlayRunningFace);
        EXPECT_EQ(window.texts[kStateSlot], c.stopped);
        driver.RunFor(2000);
        EXPECT_EQ(window.texts[kStateSlot], c.stopped);
        EXPECT_TRUE(Logged(c.advice));
        c.cure();
        driver.RunFor(3500);
        EXPECT_EQ(window.texts[kStateSlot], "Monitoring game");
    }
    EXPECT_TRUE(Logged("stopping autoplay: 6 steps read nothing"));
    EXPECT_FALSE(Logged("game end"));

    for (const LocateFailure why : {LocateFailure::kCutOff, LocateFailure::kCovered,
                                    LocateFailure::kNoAnchor, LocateFailure::kUnrecognised}) {
        EXPECT_LE(UnreadableStatus(why, 999).size(), 22u);
    }
    EXPECT_EQ(UnreadableStatus(LocateFailure::kUnrecognised, 33), "Zoom 33%: unreadable");
}

// Clicks that change nothing: the stall guard asks for the zoom reset once more, which is not sent
// while the game reads at its scale, then stops with a status text that says what to check.
TEST_F(ControllerTest, StallGuardResetsTheZoomThenStops) {
    Show("play-seed7");
    FindGame();
    const MoveList move = engine.ChooseMove(Board(screen.ReadBoard()), true);
    ASSERT_TRUE(driver.RunUntil([&] { return !screen.locator.zoomResetPending; },
                                5000));  // the new window's
    desk.ClearEvents();
    controller.ToggleAutoPlay();
    driver.RunUntil([&] { return screen.locator.zoomResetPending; }, 20000);
    EXPECT_EQ(Presses(), int((StallGuard::kRepeats - 1) * move.size()));
    driver.RunFor(1000);
    const auto keys = std::count_if(desk.Events().begin(), desk.Events().end(),
                                    [](const FakeEvent& e) { return e.kind == Kind::kKeyDown; });
    EXPECT_EQ(keys, 0);  // the game reads at 1:1: the zoom is not what is wrong
    EXPECT_TRUE(controller.AutoPlayOn());
    driver.RunUntil([&] { return !controller.AutoPlayOn(); }, 30000);
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), int(2 * (StallGuard::kRepeats - 1) * move.size()));
    EXPECT_EQ(window.texts[kStateSlot], PlayController::kStallText);
    driver.RunFor(2000);
    EXPECT_EQ(window.texts[kStateSlot], PlayController::kStallText);
    EXPECT_TRUE(Logged("page zoom is 100%"));
    controller.ToggleAutoPlay();
    driver.RunFor(1000);
    EXPECT_EQ(window.texts[kStateSlot], "Playing...");
}

// Without AlwaysPlayAgain the executor leaves the flag-52 screen to the user: waiting there is
// not a stall.
// A small window over the click point (a notification, a tooltip) while the board is still read:
// the check before each press refuses every click, and refused clicks are no stall.
TEST_F(ControllerTest, RefusedClicksAreNoStall) {
    Show("play-seed7");
    ASSERT_TRUE(driver.RunUntil(
        [&] { return screen.IsValid() && !screen.locator.zoomResetPending; }, 10000));
    const std::string board = screen.ReadBoard();
    const MoveList move = engine.ChooseMove(Board(board), true);
    ASSERT_EQ(move.size(), 1u);
    const Point p = screen.clickPoints[std::size_t(move[0])];
    // Just the click point's jitter box, which the card reader does not look at.
    desk.AddWindow("notification", "Dunst", {p.x - 1, p.y - 2, p.x + 1, p.y + 1});
    ASSERT_EQ(screen.ReadBoard(), board);
    desk.ClearEvents();
    controller.ToggleAutoPlay();
    driver.RunFor(20 * 1000);  // more than twice kRepeats steps
    EXPECT_TRUE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), 0);
    EXPECT_EQ(std::count_if(desk.Events().begin(), desk.Events().end(),
                            [](const FakeEvent& e) { return e.kind == Kind::kKeyDown; }),
              0);  // no zoom reset
    EXPECT_NE(window.texts[kStateSlot], PlayController::kStallText);
    EXPECT_FALSE(Logged("changes nothing"));
    EXPECT_TRUE(Logged("move refused after 0 of 1 clicks: another window covers the click point"));
    EXPECT_EQ(controller.LastMove().outcome, MoveResult::Outcome::kRefused);
}

// A move of three clicks, one per step of the click timer. Whatever happens between two of them
// drops the rest, and the next play step reads the board again.
TEST_F(ControllerTest, AChangeBetweenTwoClicksDropsTheRestOfTheMove) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* logged;
    };
    const Case cases[] = {
        {"a dialog opens", [this] { controller.DropMove("Options opened"); },
         "move dropped after 1 of 3 clicks: Options opened"},
        {"the user holds the button", [this] { desk.SetUserButtonDown(MouseButton::kLeft, true); },
         "move refused after 1 of 3 clicks: a mouse button is held"},
        {"the window moves",
         [this] {
             desk.SetOuterRect(game, {10, 0, 1610, 1000});
         },
         "move refused after 1 of 3 clicks: the game window moved"},
        {"the window is covered",
         [this] {
             cover = desk.AddWindow("terminal", "XTerm", {0, 0, 1920, 1080});
         },
         "move refused after 1 of 3 clicks: another window covers the click point"},
        {"a menu of the window opens", [this] { window.menuOrDialogOpen = true; },
         "move dropped after 1 of 3 clicks: a menu or dialog of the assistant is open"},
        {"autoplay is switched off", [this] { controller.ToggleAutoPlay(); },
         "move dropped after 1 of 3 clicks: autoplay stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.fixed = {0, 3, 6};
        StartAutoPlayToFirstPress();
        ASSERT_TRUE(controller.MoveInProgress());
        EXPECT_EQ(timers.Period(kClickTimer), 900u);
        EXPECT_FALSE(timers.IsRunning(kPlayTimer));
        driver.RunFor(400);
        int pressesAtNextReading = -1;
        controller.SetStepObserver([&](const PlayController::Step&) {
            if (pressesAtNextReading < 0) {
                pressesAtNextReading = Presses();
            }
        });
        c.change();
        driver.RunFor(2000);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_FALSE(Logged("after 2 of 3 clicks"));
        // No press between the change and the next reading of the board.
        EXPECT_EQ(pressesAtNextReading < 0 ? Presses() : pressesAtNextReading, 1);
        controller.SetStepObserver({});
        window.menuOrDialogOpen = false;
        if (controller.AutoPlayOn()) {
            controller.ToggleAutoPlay();
        }
        desk.SetUserButtonDown(MouseButton::kLeft, false);
        desk.SetOuterRect(game, {0, 0, 1600, 1000});
        if (cover != kNoWindow) {
            desk.Destroy(cover);
            cover = kNoWindow;
        }
        desk.Activate(game);
        log.clear();
    }
}

// The user takes the pointer during a move: the next click waits until the pointer has rested for
// half a second; a user who keeps working longer than the gap between clicks gets the move
// dropped.
TEST_F(ControllerTest, TheNextClickWaitsForTheUsersPointerToRest) {
    engine.fixed = {0, 3, 6};
    StartAutoPlayToFirstPress();
    driver.RunFor(300);
    desk.SetCursorPos({1700, 900});  // the user moves it once, then rests
    const uint32_t rested = desk.TickCount();
    ASSERT_TRUE(driver.RunUntil([&] { return Presses() == 2; }, 3000));
    EXPECT_GE(desk.TickCount() - rested, MoveExecutor::kPointerStillMs);
    EXPECT_EQ(desk.CursorPos(), (Point{1700, 900}));  // given back where the user left it

    int x = 1700;
    const bool dropped = driver.RunUntil(
        [&] {
            desk.SetCursorPos({++x, 900});  // never still
            return !controller.MoveInProgress();
        },
        3000);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Presses(), 2);
    EXPECT_TRUE(Logged("move dropped after 2 of 3 clicks: the user is using the pointer"));
}

// Play Hint's move has its own owner: pressing AutoPlay during it hands the turn to autoplay,
// and a second press leaves everything stopped (faces, clock, hint buttons) with no more clicks.
TEST_F(ControllerTest, AutoPlayPressedTwiceDuringPlayHintLeavesAConsistentState) {
    engine.fixed = {0, 3, 6};
    Show("play-seed7");
    ASSERT_TRUE(driver.RunUntil(
        [&] { return screen.IsValid() && !screen.locator.zoomResetPending; }, 10000));
    desk.ClearEvents();
    controller.PlayHint();
    EXPECT_EQ(Presses(), 1);
    EXPECT_TRUE(controller.PlayHintRunning());
    EXPECT_FALSE(controller.AutoPlayOn());
    driver.RunFor(300);
    controller.ToggleAutoPlay();
    EXPECT_TRUE(controller.AutoPlayOn());
    EXPECT_FALSE(controller.PlayHintRunning());
    EXPECT_TRUE(window.autoPlayRunningFace);
    controller.ToggleAutoPlay();
    EXPECT_FALSE(controller.AutoPlayOn());
    EXPECT_FALSE(controller.PlayHintRunning());
    EXPECT_FALSE(controller.MoveInProgress());
    EXPECT_FALSE(window.autoPlayRunningFace);
    EXPECT_FALSE(timers.IsRunning(kClockTimer));
    EXPECT_FALSE(timers.IsRunning(kPlayTimer));
    EXPECT_FALSE(timers.IsRunning(kClickTimer));
    EXPECT_EQ(timers.Period(kStatusTimer), 500u);
    EXPECT_TRUE(controller.playReady);
    driver.RunFor(3000);
    EXPECT_EQ(Presses(), 1);
    controller.PlayHint();  // and Play Hint works again
    EXPECT_EQ(Presses(), 2);
}

TEST_F(ControllerTest, StallGuardIgnoresMovesTheExecutorRefuses) {
    Settings().AlwaysPlayAgain = false;
    Show("play-seed7");
    ASSERT_TRUE(driver.RunUntil(
        [&] { return screen.IsValid() && !screen.locator.zoomResetPending; }, 10000));
    Show("clear");
    desk.ClearEvents();
    controller.ToggleAutoPlay();
    driver.RunFor(20000);
    EXPECT_TRUE(controller.AutoPlayOn());
    EXPECT_EQ(Presses(), 0);
    EXPECT_FALSE(Logged("changes nothing"));
}

// The queue stands in for the window's timers: periodic until killed, due again one period after
// firing, and never fired inside its own handler (a wait there pumps the queue again).
TEST(TimerQueueTest, RepeatsUntilKilledAndNeverNestsATimer) {
    FakeDesktop desk;
    InstallBackend(&desk);
    desk.SetTickCount(0xFFFFFF00u);  // across the tick counter's wrap
    TimerQueue queue;
    std::vector<int> fired;
    std::function<void(int)> handler = [&](int id) {
        fired.push_back(id);
        if (id == 1 && fired.size() == 1) {
            desk.Sleep(250);  // a wait inside the handler that runs the queue
            queue.RunDue(handler);
        }
    };
    queue.SetTimer(1, 100);
    queue.SetTimer(2, 300);
    EXPECT_EQ(queue.UntilNext(), 100u);
    desk.Sleep(100);
    queue.RunDue(handler);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));  // 2 came due during 1's wait; 1 did not nest
    desk.Sleep(100);
    queue.RunDue(handler);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 1}));
    queue.KillTimer(1);
    desk.Sleep(1000);
    EXPECT_EQ(queue.RunDue(handler), 1);
    EXPECT_EQ(fired.back(), 2);
    EXPECT_FALSE(queue.IsRunning(1));
    InstallBackend(nullptr);
}

TEST(StallGuardTest, ProgressAfterTheZoomResetStartsOver) {
    StallGuard guard;
    using Action = StallGuard::Action;
    const std::string a(58, 'a');
    const std::string b(58, 'b');
    // Asked before each move and told of the moves that really clicked.
    const auto step = [&](const std::string& board, const MoveList& moves) {
        const Action action = guard.Before(board, moves);
        if (action == Action::kNone) {
            guard.Clicked(board, moves);
        }
        return action;
    };
    for (int i = 1; i < StallGuard::kRepeats; ++i) {
        EXPECT_EQ(step(a, {3}), Action::kNone);
        EXPECT_EQ(guard.Before(b, {4}), Action::kNone);  // refused on another board: not counted
    }
    EXPECT_EQ(step(a, {3}), Action::kResetZoom);
    EXPECT_EQ(step(b, {4}), Action::kNone);  // the page changed: it helped
    for (int i = 1; i < StallGuard::kRepeats; ++i) {
        EXPECT_EQ(step(a, {3}), Action::kNone);
    }
    EXPECT_EQ(step(a, {3}), Action::kResetZoom);
    // The stalled board again, after a few readings that found nothing: still stalled.
    for (int i = 1; i < StallGuard::kRepeats; ++i) {
        EXPECT_EQ(step(a, {3}), Action::kNone);
    }
    EXPECT_EQ(step(a, {3}), Action::kStop);
    EXPECT_EQ(step(a, {3, 4}), Action::kNone);  // another move is not the same
}

}  // namespace
}  // namespace zibbo
