// The assistant's own parts against a real browser: Chromium shows the practice table on the
// private display that tools/with-xvfb.sh started; the test finds it, reads it, and plays it
// through the X11 backend, and checks what it read and did against the table's own title, which
// carries the table's state and the board state string its picture implies.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/controller/counter_line.h"
#include "app/controller/headless_driver.h"
#include "engine/board.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "screen/move_executor.h"
#include "screen/window_finder.h"
#include "settings/program_settings.h"
#include "tests/e2e/e2e_helpers.h"
#include "tests/x11/test_desktop.h"  // last: Xlib's macros

namespace zibbo {
namespace {

using e2e::Field;
using e2e::Number;
using e2e::Shell;
using e2e::SleepMs;

constexpr unsigned kSeed = 3;

// The display, the browser and its window, for the whole test program.
class Table : public ::testing::Environment, public e2e::PracticeBrowser {
  public:
    void SetUp() override {
        Open("--size 1600x1000", "seed=" + std::to_string(kSeed), /*activate=*/true);
    }
    void TearDown() override { Close(); }

    std::string Id() const { return std::to_string(window); }
};

Table* table = nullptr;

class PlayLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(table->window, kNoWindow);
        InstallBackend(table->backend.get());
        Settings() = ProgramSettings{};
        Settings().PlaySpeed = 1;
    }
    void TearDown() override { Settings() = ProgramSettings{}; }

    static bool Find(GameScreen& screen) {
        for (int call = 0; call < 6; ++call) {
            if (screen.Locate()) {
                return true;
            }
        }
        return false;
    }

    // Opens the table at `query` in the same window and waits until it shows it.
    static bool Load(const std::string& query) {
        const std::string page =
            std::string("file://") + ZIBBO_SOURCE_DIR + "/practice/index.html?" + query;
        std::string fields = " " + query;
        std::replace(fields.begin(), fields.end(), '&', ' ');
        // A busy Chromium has been seen to lose a typed key, which turns the address into a web
        // search: type it again then.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Shell("xdotool windowactivate --sync " + table->Id() + " key ctrl+l type --delay 2 '" +
                  page + "'");
            Shell("xdotool key Return");
            // A loaded machine may take seconds to load the page again.
            for (int i = 0; i < 150; ++i) {
                const std::string title = table->Title();
                if (Field(title, "seed") == Field(fields, "seed") &&
                    (Field(fields, "screen").empty() ||
                     Field(title, "screen") == Field(fields, "screen"))) {
                    SleepMs(700);  // the page draws after its title
                    return true;
                }
                SleepMs(100);
            }
        }
        return false;
    }

    // Waits until the window's outer rectangle satisfies `done`, then for the page to redraw.
    static void WaitForRect(const std::function<bool(const Rect&)>& done) {
        for (int i = 0; i < 50; ++i) {
            const std::optional<Rect> r = Platform().Windows().OuterRect(table->window);
            if (r && done(*r)) {
                break;
            }
            SleepMs(100);
        }
        SleepMs(800);
    }
};

TEST_F(PlayLoopTest, FindsTheGameColdAfterMovingAndAfterResizing) {
    GameScreen screen;
    ASSERT_TRUE(Find(screen));
    EXPECT_EQ(screen.gameWindow, table->window);
    const Point anchor{screen.anchorX, screen.anchorY};
    const Rect before = *Platform().Windows().OuterRect(table->window);

    Shell("xdotool windowmove " + table->Id() + " 120 60");
    WaitForRect([&](const Rect& r) { return r.left != before.left || r.top != before.top; });
    EXPECT_TRUE(screen.Locate());
    EXPECT_EQ(screen.locator.searchRegionIndex,
              7);  // only moved: the anchor is looked for where it was
    EXPECT_EQ(screen.anchorX, anchor.x);
    EXPECT_EQ(screen.anchorY, anchor.y);

    Shell("xdotool windowsize " + table->Id() + " 1400 900");
    WaitForRect([&](const Rect& r) { return r.Width() != before.Width(); });
    screen.Locate();
    EXPECT_NE(screen.locator.searchRegionIndex, 7);  // resized: searched afresh
    EXPECT_TRUE(screen.IsValid() || Find(screen));

    Shell("xdotool windowsize " + table->Id() + " 1600 1000 windowmove " + table->Id() + " 0 0");
    WaitForRect(
        [&](const Rect& r) { return r.left == before.left && r.Width() == before.Width(); });
    GameScreen again;
    ASSERT_TRUE(Find(again));
}

// A terminal over the browser's bottom-right corner, away from the game: it is the topmost
// candidate, shows no game, and the browser below is found after the terminal's search cycle.
TEST_F(PlayLoopTest, FindsTheGameBelowAWindowOverTheBrowsersCorner) {
    const Rect browser = *Platform().Windows().OuterRect(table->window);
    testing::TestDesktop desk;
    ASSERT_NE(desk.display(), nullptr);
    const Window terminal = desk.Create({.title = "user@host: ~",
                                         .instance = "xterm",
                                         .class_name = "XTerm",
                                         .x = browser.right - 350,
                                         .y = browser.bottom - 400,
                                         .width = 650,
                                         .height = 450});
    desk.Activate(terminal);
    ASSERT_EQ(Platform().Windows().TopLevelWindows().front(), WindowId(terminal));

    GameScreen screen;
    bool found = false;
    int calls = 0;
    while (calls < 14 && !found) {
        found = screen.Locate();
        ++calls;
    }
    ASSERT_TRUE(found) << "not found in " << calls << " calls";
    EXPECT_GT(calls, 6);  // the terminal had its cycle first
    EXPECT_EQ(screen.gameWindow, table->window);
    EXPECT_EQ(screen.ReadBoard(), Field(table->Title(), "board"));
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.locator.stickyGameWindow, table->window);

    desk.Destroy(terminal);
    Shell("xdotool windowactivate --sync " + table->Id() + " >/dev/null 2>&1");
}

// A page zoom the game reads at is the user's to keep: 125 % is read at its scale with no zoom
// reset. At 75 % the browser drops some of the game's pixels, so the zoom is what keeps the
// game from being read: the reset is sent once the window has been in front for 3 s.
TEST_F(PlayLoopTest, KeepsAZoomItReadsAtAndResetsOneItCannotRead) {
    GameScreen normal;
    ASSERT_TRUE(Find(normal));
    const std::string board = normal.ReadBoard();
    const Point anchor{normal.anchorX, normal.anchorY};

    Shell("xdotool windowactivate --sync " + table->Id() + " key ctrl+equal ctrl+equal");
    SleepMs(1000);
    using Steady = std::chrono::steady_clock;
    {
        GameScreen zoomed;
        const Steady::time_point first = Steady::now();
        ASSERT_TRUE(Find(zoomed));
        EXPECT_NEAR(zoomed.locator.measuredScale, 1.25, 1e-6);
        EXPECT_EQ(zoomed.ReadBoard(), board);
        while (Steady::now() - first < std::chrono::milliseconds(4000)) {
            SleepMs(200);
            EXPECT_TRUE(zoomed.Locate());
        }
        EXPECT_FALSE(zoomed.locator.zoomResetPending);
        EXPECT_NEAR(zoomed.locator.measuredScale, 1.25, 1e-6) << "the zoom was reset";
    }

    // 125 % to 75 %: five steps down (110, 100, 90, 80, 75).
    Shell("xdotool windowactivate --sync " + table->Id() +
          " key ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus");
    SleepMs(1000);
    GameScreen screen;
    const Steady::time_point first = Steady::now();
    EXPECT_FALSE(Find(screen));
    EXPECT_EQ(screen.locator.outcome, LocateOutcome::kUnreadableScale);
    EXPECT_NEAR(screen.locator.measuredScale, 0.75, 0.005);
    while (screen.locator.zoomResetPending && Steady::now() - first < std::chrono::seconds(10)) {
        SleepMs(200);
        screen.Locate();
    }
    ASSERT_FALSE(screen.locator.zoomResetPending);
    EXPECT_GE(Steady::now() - first, std::chrono::milliseconds(3000));
    SleepMs(800);
    ASSERT_TRUE(Find(screen));
    EXPECT_EQ(screen.anchorX, anchor.x);
    EXPECT_EQ(screen.anchorY, anchor.y);
    EXPECT_EQ(screen.locator.measuredScale, 1.0);
}

// The play controller plays through the headless driver: its timers on the real clock, the
// executor's waits running them as the window's event loop would.
TEST_F(PlayLoopTest, PlaysAWholeSeededGameReadingEveryScreen) {
    Engine engine(kSeed);
    GameScreen screen;
    SystemDateTime dateTime;
    HeadlessDriver driver(screen, engine, dateTime);
    ASSERT_TRUE(driver.RunUntil([&] { return screen.IsValid(); }, 15000));

    std::set<std::string> screens;
    std::map<std::string, int> misread;  // per screen
    std::string firstMisread;
    bool endSeen = false;
    int endTokens = -1;
    int endBest = -1;
    std::string endTitle;
    int steps = 0;
    driver.Controller().SetStepObserver([&](const PlayController::Step& step) {
        if (step.kind != PlayController::Step::Kind::kAutoPlay) {
            return;
        }
        ++steps;
        // Nothing was clicked since the capture, so the title still describes it.
        const std::string title = table->Title();
        const std::string shown = Field(title, "screen");
        screens.insert(shown);
        if (step.board != Field(title, "board")) {
            ++misread[shown];
            if (firstMisread.empty()) {
                firstMisread = "read " + step.board + "\ntable " + Field(title, "board");
            }
        }
        if (shown == "end" && !endSeen) {
            endSeen = true;
            endTitle = title;
            endTokens = screen.ReadTokens();  // the snapshot of this step's reading
            endBest = screen.ReadBest();
        }
    });
    driver.Controller().ToggleAutoPlay();
    ASSERT_TRUE(driver.Controller().AutoPlayOn());
    driver.RunUntil(
        [&] {
            const std::string title = table->Title();
            return (endSeen && Field(title, "screen") == "play" && Number(title, "games") >= 1) ||
                   Number(title, "misclicks") > 0 || steps >= 600;
        },
        15 * 60 * 1000);
    if (driver.Controller().AutoPlayOn()) {
        driver.Controller().ToggleAutoPlay();
    }
    const std::string title = table->Title();
    std::string seen;
    for (const std::string& s : screens) {
        seen += s + " ";
    }
    std::cout << "screens seen: " << seen << "\nfinal title: " << title << "\n";
    EXPECT_TRUE(misread.empty()) << misread.size() << " screens misread; first:\n" << firstMisread;
    ASSERT_TRUE(endSeen) << "no end screen within 600 steps; " << title;
    EXPECT_EQ(Number(title, "games"), 1);
    EXPECT_EQ(Field(title, "screen"), "play");
    EXPECT_EQ(Field(title, "misclicks"), "0");
    EXPECT_EQ(endTokens, Number(endTitle, "readtokens"));
    EXPECT_EQ(endBest, Number(endTitle, "readbest"));
    const PlayController::Counters& counters = driver.Controller().counters;
    EXPECT_EQ(counters.games, 1);
    EXPECT_EQ(counters.tokens, Number(endTitle, "readtokens"));
    EXPECT_EQ(driver.Window().texts[kCounterSlot],
              FormatCounterLine(counters.games, counters.tokens, counters.best));
}

// The page zoomed to 125 % in the middle of a game: the assistant reads the game at its new
// scale and plays on to the end of the game without a misclick, and leaves the zoom alone.
TEST_F(PlayLoopTest, PlaysOnWhenThePageIsZoomedDuringAGame) {
    ASSERT_TRUE(Load("seed=4"));
    Engine engine(4);
    GameScreen screen;
    SystemDateTime dateTime;
    HeadlessDriver driver(screen, engine, dateTime);
    std::vector<std::string> log;
    driver.Controller().SetLogSink([&](const std::string& line) {
        log.push_back(line);
        std::cout << line << "\n";
    });
    const auto logged = [&](const std::string& part) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    ASSERT_TRUE(driver.RunUntil([&] { return screen.IsValid(); }, 15000));
    const std::string before = table->Title();
    driver.Controller().ToggleAutoPlay();
    ASSERT_TRUE(driver.RunUntil([&] { return Number(table->Title(), "plays") >= 3; }, 60000));

    Shell("xdotool windowactivate --sync " + table->Id() + " key ctrl+equal ctrl+equal");
    const bool ended = driver.RunUntil(
        [&] {
            // Played to the end and again, so the next test finds a game in play.
            const std::string title = table->Title();
            return (Number(title, "games") > Number(before, "games") &&
                    Field(title, "screen") == "play") ||
                   Number(title, "misclicks") > Number(before, "misclicks") ||
                   !driver.Controller().AutoPlayOn();
        },
        10 * 60 * 1000);
    const bool stillOn = driver.Controller().AutoPlayOn();
    if (stillOn) {
        driver.Controller().ToggleAutoPlay();
    }
    const double scale = screen.locator.measuredScale;
    Shell("xdotool windowactivate --sync " + table->Id() + " key ctrl+0");  // for the next test
    SleepMs(800);
    const std::string title = table->Title();
    EXPECT_TRUE(ended) << title;
    EXPECT_TRUE(stillOn) << driver.Window().texts[kStateSlot];
    EXPECT_EQ(Number(title, "games"), Number(before, "games") + 1) << title;
    EXPECT_EQ(Field(title, "misclicks"), Field(before, "misclicks")) << title;
    EXPECT_NEAR(scale, 1.25, 1e-6);
    EXPECT_FALSE(logged("resetting the page zoom"));
}

TEST_F(PlayLoopTest, GivesWayToTheUser) {
    Engine engine(kSeed);
    GameScreen screen;
    ASSERT_TRUE(Find(screen));
    ASSERT_EQ(Field(table->Title(), "screen"), "play");
    const MoveList moves = engine.ChooseMove(Board(screen.ReadBoard()), false);
    ASSERT_EQ(moves.size(), 1u);

    // The user holds the primary button (away from the browser): no move starts.
    Input& input = Platform().InputDevice();
    const std::string before = table->Title();
    input.MoveMouse({1900, 1070});
    input.MouseButtonEvent(MouseButton::kLeft, true);
    SleepMs(100);
    EXPECT_TRUE(IsPrimaryButtonDown());
    screen.PerformMove(moves);
    input.MouseButtonEvent(MouseButton::kLeft, false);
    SleepMs(500);
    EXPECT_EQ(Field(table->Title(), "plays"), Field(before, "plays"));
    EXPECT_EQ(Field(table->Title(), "misclicks"), Field(before, "misclicks"));

    // The step that owns the move ends after the first click: the second never comes.
    MoveExecutor executor;
    executor.Begin(screen, {moves[0], moves[0]}, MoveOwner::kAutoPlay, false, 600);
    EXPECT_FALSE(executor.Next(screen, true).done);
    SleepMs(600);
    EXPECT_TRUE(executor.Next(screen, false).done);
    EXPECT_EQ(executor.Result().clicks, 1);
    SleepMs(500);
    const std::string after = table->Title();
    EXPECT_EQ(Number(after, "plays"), Number(before, "plays") + 1);
    EXPECT_EQ(Field(after, "misclicks"), Field(before, "misclicks"));
}

// The screens a seeded game may not pass through, opened directly by the page's address.
TEST_F(PlayLoopTest, ReadsEveryScreenOfTheTable) {
    GameScreen screen;
    ASSERT_TRUE(Find(screen));
    const char* queries[] = {
        "seed=5&screen=play",  "seed=5&screen=out",
        "seed=5&screen=pick",  "seed=5&screen=ok",
        "seed=5&screen=clear", "seed=5&screen=roundover",
        "seed=5&screen=tally", "seed=5&screen=end&tok=345&best=134",
    };
    for (const char* query : queries) {
        ASSERT_TRUE(Load(query)) << query << ": " << table->Title();
        const std::string title = table->Title();
        std::string board = screen.ReadBoard();
        if (!screen.IsValid()) {
            ASSERT_TRUE(Find(screen)) << query;
            board = screen.ReadBoard();
        }
        EXPECT_EQ(board, Field(title, "board")) << query;
        EXPECT_EQ(screen.ReadTokens(), Number(title, "readtokens")) << query;
        EXPECT_EQ(screen.ReadBest(), Number(title, "readbest")) << query;
    }
}

// A short window (about 500 pixels of page): the page's help line stays clear of the game, so
// the end screen's digits and the marker spot read as in a tall window.
TEST_F(PlayLoopTest, AShortWindowKeepsTheHelpLineOffTheGame) {
    const Rect before = *Platform().Windows().OuterRect(table->window);
    const std::string page = std::string("file://") + ZIBBO_SOURCE_DIR + "/practice/index.html?";
    for (const char* query : {"seed=6&screen=end&tok=345&best=134", "seed=6&screen=out"}) {
        std::string fields = std::string(" ") + query;
        std::replace(fields.begin(), fields.end(), '&', ' ');
        std::string title;
        for (int attempt = 0; attempt < 2 && Field(title, "seed") != "6"; ++attempt) {
            Shell("xdotool windowactivate --sync " + table->Id() + " key ctrl+l type --delay 2 '" +
                  page + query + "'");
            Shell("xdotool key Return");
            for (int i = 0; i < 150; ++i) {
                title = table->Title();
                if (Field(title, "screen") == Field(fields, "screen") &&
                    Field(title, "seed") == "6") {
                    break;
                }
                SleepMs(100);
            }
        }
        ASSERT_EQ(Field(title, "seed"), "6") << query << ": " << title;
        for (int height : {585, 615}) {
            SCOPED_TRACE(std::string(query) + " in a window " + std::to_string(height) + " high");
            Shell("xdotool windowsize " + table->Id() + " 1600 " + std::to_string(height));
            WaitForRect([&](const Rect& r) { return r.Height() == height; });
            GameScreen screen;
            ASSERT_TRUE(Find(screen) || Find(screen));
            EXPECT_EQ(screen.ReadBoard(), Field(title, "board"));
            EXPECT_EQ(screen.ReadTokens(), Number(title, "readtokens"));
            EXPECT_EQ(screen.ReadBest(), Number(title, "readbest"));
        }
        Shell("xdotool windowsize " + table->Id() + " " + std::to_string(before.Width()) + " " +
              std::to_string(before.Height()));
        WaitForRect([&](const Rect& r) { return r.Height() == before.Height(); });
    }
}

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zibbo::table = new zibbo::Table;
    ::testing::AddGlobalTestEnvironment(zibbo::table);  // gtest owns and deletes it
    return RUN_ALL_TESTS();
}
