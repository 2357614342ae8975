// The assistant as its user meets it: Chromium shows the practice table, the real blorp-zibbo
// executable runs beside it, and the test acts on the assistant only as a user would, with
// synthetic clicks on its buttons and a button held down on the desktop. What happened is read
// from the table's title (its own count of games, tokens, plays and misclicks), the assistant's
// log and the screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ids.h"
#include "app/window_layout.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "screen/window_finder.h"
#include "settings/dialog_template.h"
#include "tests/e2e/e2e_helpers.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

using e2e::Capture;
using e2e::Field;
using e2e::FindWindow;
using e2e::Number;
using e2e::PointerTo;
using e2e::Shell;
using e2e::SleepMs;
using e2e::WaitFor;

namespace fs = std::filesystem;

constexpr const char* kAssistantTitle = "Blorp Zibbo 2.4 - Pogo Version";
const fs::path kExecutable = fs::path(ZIBBO_BINARY_DIR) / "app" / "blorp-zibbo";

// One run of the real executable, from a folder of its own with its own settings file and log.
class Assistant {
  public:
    explicit Assistant(const std::string& settings) {
        char pattern[] = "/tmp/zibbo-assistant.XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        if (dir_.empty()) {
            return;
        }
        fs::copy_file(kExecutable, dir_ / "blorp-zibbo");
        std::ofstream(dir_ / "Fenwright.ini") << settings;
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
            execl((dir_ / "blorp-zibbo").c_str(), "blorp-zibbo", static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitFor([&] { return (window_ = FindWindow(kAssistantTitle)) != kNoWindow; }, 30);
        if (window_ == kNoWindow) {
            return;
        }
        // Beside the browser, in the screen's top-right corner.
        Shell("xdotool windowmove --sync " + std::to_string(window_) + " 1600 40 >/dev/null 2>&1");
        SleepMs(500);
        // xwininfo gives the client window's true place (xdotool's geometry is off by the
        // window manager's frame).
        const std::string info = Capture("xwininfo -id " + std::to_string(window_));
        const auto value = [&](const std::string& key) {
            const std::size_t at = info.find(key + ":");
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size() + 1);
        };
        client_ = {value("Absolute upper-left X"), value("Absolute upper-left Y")};
        size_ = {value("Width"), value("Height")};
        dialog_ = {client_.x, client_.y + value("Height") - kTemplateClientSize.height};
    }
    ~Assistant() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }
    Assistant(const Assistant&) = delete;
    Assistant& operator=(const Assistant&) = delete;

    bool Running() const { return window_ != kNoWindow; }

    /// A click on the centre of one of the window's buttons, as the user makes it.
    void Press(int controlId) const {
        const Rect r = InitialButtonRect(controlId);
        const int x = dialog_.x + (r.left + r.right) / 2;
        const int y = dialog_.y + (r.top + r.bottom) / 2;
        Shell("xdotool " + PointerTo(x, y) + " click 1");
    }

    /// A click on the title of the menu bar's first menu ("Options"), then the keys that choose
    /// its first command ("Program options"), as the user makes them.
    void OpenOptionsFromTheMenu() const {
        Shell("xdotool " + PointerTo(client_.x + 22, (client_.y + dialog_.y) / 2) + " click 1");
        SleepMs(500);
        Shell("xdotool key Down Return");
    }

    /// The board view on the screen.
    Rect BoardView() const {
        const Rect r = kTemplateBoardViewRect;
        return {dialog_.x + r.left, dialog_.y + r.top, dialog_.x + r.right - 1,
                dialog_.y + r.bottom - 1};
    }

    /// Saves a picture of the window to $ZIBBO_SCREENSHOT_DIR/`name`, when that is set.
    void SaveScreenshot(const std::string& name) const {
        const char* dir = std::getenv("ZIBBO_SCREENSHOT_DIR");
        Image picture;
        if (dir && *dir &&
            Platform().Screen().Capture(
                {client_.x, client_.y, client_.x + size_.width - 1, client_.y + size_.height - 1},
                picture)) {
            WriteImageFile((fs::path(dir) / name).string(), picture);
        }
    }

    /// Whether the state slot shows `text` now, as the log keeps it.
    bool StatusIs(const std::string& text) const {
        const std::string line = Last("status: ");
        return line.size() >= text.size() + 8 &&
               line.compare(line.size() - text.size() - 8, std::string::npos, "status: " + text) ==
                   0;
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::ifstream file(dir_ / "state" / "blorp-zibbo" / "blorp-zibbo.log");
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    int Count(const std::string& part) const {
        const std::vector<std::string> lines = Log();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    std::string Last(const std::string& part) const {
        const std::vector<std::string> lines = Log();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->find(part) != std::string::npos) {
                return *it;
            }
        }
        return {};
    }

  private:
    fs::path dir_;
    pid_t pid_ = 0;
    WindowId window_ = kNoWindow;
    Point client_;  // the top-left corner of the window's client area, above the menu bar
    Size size_;
    Point dialog_;  // the skinned dialog's, below the menu bar
};

// The display and the browser with the table, for the whole test program.
class Table : public ::testing::Environment, public e2e::PracticeBrowser {
  public:
    void SetUp() override { Open("--size 1560x1000", "seed=3", /*activate=*/false); }
    void TearDown() override { Close(); }

    // Opens the table at `query` in the same window and waits until it shows it.
    bool Load(const std::string& query) const {
        const std::string page =
            std::string("file://") + ZIBBO_SOURCE_DIR + "/practice/index.html?" + query;
        std::string fields = " " + query;
        std::replace(fields.begin(), fields.end(), '&', ' ');
        // A busy Chromium has been seen to lose a typed key, which turns the address into a web
        // search: type it again then.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Shell("xdotool windowactivate --sync " + std::to_string(window) +
                  " key ctrl+l type --delay 2 '" + page + "'");
            Shell("xdotool key Return");
            if (WaitFor([&] { return Field(Title(), "seed") == Field(fields, "seed"); }, 15)) {
                SleepMs(700);  // the page draws after its title
                return true;
            }
        }
        return false;
    }
};

Table* table = nullptr;

constexpr const char* kFastSettings = "[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nAlwaysHint:=0\r\n";

class AssistantWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (fs::exists(kExecutable)) {
            assistant = std::make_unique<Assistant>(kFastSettings);
        }
    }
    static void TearDownTestSuite() { assistant.reset(); }
    void SetUp() override {
        if (!fs::exists(kExecutable)) {
            GTEST_SKIP() << kExecutable << " is not built (ZIBBO_GUI off)";
        }
        ASSERT_NE(table->window, kNoWindow);
        ASSERT_TRUE(assistant->Running()) << "the assistant's window did not open";
        // The status timer finds the game by itself.
        ASSERT_TRUE(WaitFor([] { return assistant->Count("monitor board=") > 0; }, 30))
            << "the assistant did not find the game";
    }

    static std::unique_ptr<Assistant> assistant;
};

std::unique_ptr<Assistant> AssistantWindowTest::assistant;

TEST_F(AssistantWindowTest, AutoPlayPlaysTwoGamesAndHoldingTheButtonStopsIt) {
    const int gamesBefore = Number(table->Title(), "games");
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(WaitFor([] { return assistant->Count("autoplay on") == 1; }, 10));
    const bool twoGames =
        WaitFor([&] { return Number(table->Title(), "games") >= gamesBefore + 2; }, 240);

    // The user holds the primary button down on the desktop, away from the assistant.
    Shell("xdotool " + PointerTo(1700, 900) + " mousedown 1");
    const bool stopped =
        WaitFor([] { return assistant->Count("the mouse button was held down") == 1; }, 8);
    Shell("xdotool mouseup 1");
    const std::string title = table->Title();
    std::cout << "table: " << title << "\n";
    ASSERT_TRUE(twoGames) << title;
    ASSERT_TRUE(stopped);
    SleepMs(1500);
    EXPECT_EQ(assistant->Count("autoplay off"), 1);
    EXPECT_EQ(Field(title, "misclicks"), "0");
    EXPECT_EQ(Number(title, "games"), gamesBefore + 2);
    // The counters agree with the table (the last step read after the second game).
    const std::string counters = assistant->Last(" games=");
    std::cout << "assistant: " << counters << "\n";
    EXPECT_EQ(Number(counters, "games"), 2);
    EXPECT_EQ(Number(counters, "tokens"), Number(title, "tokens"));
    EXPECT_EQ(Number(counters, "best"), Number(title, "best"));

    // AutoPlay again resumes.
    const int plays = Number(table->Title(), "plays");
    assistant->Press(ids::kAutoPlayButton);
    EXPECT_TRUE(WaitFor([&] { return Number(table->Title(), "plays") > plays + 1; }, 20));
    assistant->Press(ids::kAutoPlayButton);
    EXPECT_TRUE(WaitFor([] { return assistant->Count("autoplay off") == 2; }, 10));
}

TEST_F(AssistantWindowTest, PlayHintPlaysOneMoveAndShowHintOnlyShowsIt) {
    ASSERT_TRUE(table->Load("seed=7"));
    ASSERT_TRUE(WaitFor(
        [] { return Field(assistant->Last("monitor board="), "board").rfind("GG3PP2", 0) == 0; },
        20));

    const int plays = Number(table->Title(), "plays");
    assistant->Press(ids::kPlayHintButton);
    ASSERT_TRUE(WaitFor([] { return assistant->Count("play hint board=") == 1; }, 10));
    SleepMs(4000);
    const std::string played = assistant->Last("play hint board=");
    const std::string moves = Field(played, "moves");
    const int clicks = int(std::count(moves.begin(), moves.end(), ',')) + 1;
    EXPECT_EQ(Number(table->Title(), "plays"), plays + clicks) << played;
    EXPECT_EQ(Field(table->Title(), "misclicks"), "0");

    // Show Hint: the arrow appears on the board view; nothing is clicked.
    ScreenPixels& pixels = Platform().Screen();
    Image before;
    Image after;
    SleepMs(1500);  // the page has taken the move; the board view shows the board after it
    pixels.Capture(assistant->BoardView(), before);
    const int playsBefore = Number(table->Title(), "plays");
    assistant->Press(ids::kShowHintButton);
    SleepMs(250);
    pixels.Capture(assistant->BoardView(), after);
    int changed = 0;
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x) {
            changed += before.At(x, y) != after.At(x, y);
        }
    }
    EXPECT_TRUE(WaitFor([] { return assistant->Count("show hint board=") == 1; }, 5));
    EXPECT_GT(changed, 50) << "no arrow on the board view";
    SleepMs(3000);
    EXPECT_EQ(Number(table->Title(), "plays"), playsBefore);
}

// The user opens Options from the menu bar while autoplay runs, looks at it for five seconds and
// cancels: nothing the assistant read before the dialog is clicked after it, and the game goes on
// without a misclick.
TEST_F(AssistantWindowTest, OptionsOpenedDuringAutoplayLeaveTheGameGoingOn) {
    const int offBefore = assistant->Count("autoplay off");
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(WaitFor([] { return assistant->Count("autoplay on") > 0; }, 10));
    ASSERT_TRUE(WaitFor([&] { return assistant->Count("autoplay board=") >= 3; }, 30));
    const std::string optionsTitle(kOptionsTitle);
    assistant->OpenOptionsFromTheMenu();
    const bool opened = WaitFor([&] { return FindWindow(optionsTitle) != kNoWindow; }, 10);
    SleepMs(5000);
    const int playsAtCancel = Number(table->Title(), "plays");
    Shell("xdotool key Escape");
    const bool closed = WaitFor([&] { return FindWindow(optionsTitle) == kNoWindow; }, 10);
    const bool goesOn =
        WaitFor([&] { return Number(table->Title(), "plays") >= playsAtCancel + 3; }, 60);
    assistant->Press(ids::kAutoPlayButton);
    WaitFor([&] { return assistant->Count("autoplay off") > offBefore; }, 10);
    const std::string title = table->Title();
    std::cout << "table: " << title << "\n";
    EXPECT_TRUE(opened) << "the options dialog did not open";
    EXPECT_TRUE(closed) << "Escape did not close the options dialog";
    EXPECT_TRUE(goesOn) << title;
    EXPECT_EQ(Field(title, "misclicks"), "0");
    EXPECT_EQ(assistant->Count("autoplay off"), offBefore + 1);
}

TEST_F(AssistantWindowTest, WithoutPlayAgainAutoplayStopsAtTheEndOfTheGame) {
    assistant.reset();  // closes the window of the earlier tests
    // The page first: a window that has just opened takes the keyboard.
    ASSERT_TRUE(table->Load("seed=5&screen=tally"));
    assistant = std::make_unique<Assistant>(std::string(kFastSettings) +
                                            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=6\r\n");
    ASSERT_TRUE(assistant->Running());
    ASSERT_TRUE(WaitFor([] { return assistant->Count("monitor board=") > 0; }, 30));
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(
        WaitFor([] { return assistant->Count("stopping autoplay: end of the game") == 1; }, 60));
    SleepMs(2000);
    EXPECT_EQ(Field(table->Title(), "screen"), "end");
    EXPECT_EQ(assistant->Count("autoplay off"), 1);
}

// Where the table's anchor point lies on the screen, found as the assistant finds it.
std::optional<Point> TableAnchorOnScreen(WindowId window) {
    GameScreen screen;
    for (int i = 0; i < 6; ++i) {
        if (screen.Locate() && screen.gameWindow == window) {
            return WindowPointToScreen(window, screen.anchorX, screen.anchorY);
        }
    }
    return std::nullopt;
}

// The browser window made smaller than the game (800 x 600: the tally screen's button goes out of
// view), then another window over the hand: each time the status line names the trouble,
// AutoPlay stops by itself with it after a few steps, and the assistant counts no game and sends
// no click.
TEST_F(AssistantWindowTest, ACutOffOrCoveredGameIsToldAndNeverClicked) {
    ASSERT_TRUE(table->Load("seed=7"));
    assistant.reset();
    assistant = std::make_unique<Assistant>(std::string(kFastSettings) +
                                            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\n");
    ASSERT_TRUE(assistant->Running());
    ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30));
    const std::string browser = std::to_string(table->window);
    std::string cover;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> cure;
        const char* status;
        const char* picture;
    };
    const Case cases[] = {
        {"an 800 x 600 window",
         [&] {
             // The tally screen, whose button lies at the game's bottom edge.
             ASSERT_TRUE(table->Load("seed=7&screen=tally"));
             ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 20));
             Shell("xdotool windowsize --sync " + browser + " 800 600");
         },
         [&] {
             Shell("xdotool windowsize --sync " + browser + " 1560 1000");
             ASSERT_TRUE(table->Load("seed=7"));
         },
         "Game cut off", "status-cut-off.png"},
        {"a window over the hand",
         [&] {
             const std::optional<Point> anchor = TableAnchorOnScreen(table->window);
             ASSERT_TRUE(anchor);
             // Over the left half of the hand and the in-play marker.
             cover = Capture("xmessage -geometry 310x160+" + std::to_string(anchor->x - 560) + "+" +
                             std::to_string(anchor->y + 200) +
                             " 'a window over the game' >/dev/null 2>&1 & echo $!");
         },
         [&] { kill(pid_t(std::atoi(cover.c_str())), SIGTERM); }, "Game covered",
         "status-covered.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = table->Title();
        const int readings = int(assistant->Log().size());
        c.spoil();
        EXPECT_TRUE(WaitFor([&] { return assistant->StatusIs(c.status); }, 20));
        assistant->Press(ids::kAutoPlayButton);
        EXPECT_TRUE(WaitFor([] { return assistant->Count("autoplay on") == 1; }, 10));
        EXPECT_TRUE(WaitFor([] { return assistant->Count("steps read nothing") == 1; }, 40));
        SleepMs(1500);
        EXPECT_TRUE(assistant->StatusIs(c.status)) << assistant->Last("status: ");
        assistant->SaveScreenshot(c.picture);
        const std::string after = table->Title();
        std::cout << "table: " << after << "\n";
        EXPECT_EQ(Number(after, "plays"), Number(before, "plays"));
        EXPECT_EQ(Field(after, "misclicks"), Field(before, "misclicks"));
        EXPECT_EQ(Number(after, "games"), Number(before, "games"));
        const std::vector<std::string> log = assistant->Log();
        for (std::size_t i = std::size_t(readings); i < log.size(); ++i) {
            EXPECT_EQ(log[i].find("game end"), std::string::npos) << log[i];
            if (log[i].find("autoplay board=") != std::string::npos) {
                EXPECT_EQ(Field(log[i], "moves"), "[]") << log[i];
            }
        }
        c.cure();
        EXPECT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 20));
        // A fresh run for the next case, whose log counts from nothing.
        assistant.reset();
        assistant = std::make_unique<Assistant>(std::string(kFastSettings) +
                                                "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\n");
        ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30));
    }
}

// The browser minimised, then hidden (unmapped, as when it is on another virtual desktop), while
// autoplay runs: autoplay stops at once with the reason in the status slot, not after the steps
// that read nothing, and nothing more is clicked; once the window is back the game is found again.
TEST_F(AssistantWindowTest, AMinimisedOrHiddenBrowserStopsAutoplayAtOnceAndIsFoundAgain) {
    ASSERT_TRUE(table->Load("seed=3"));
    ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30));
    const std::string browser = std::to_string(table->window);
    struct Case {
        const char* what;
        std::string lose;
        std::string bringBack;
        const char* status;
        const char* logged;
    };
    const Case cases[] = {
        {"minimised", "xdotool windowminimize --sync " + browser,
         "xdotool windowactivate --sync " + browser, "Game window minimised",
         "stopping autoplay: the game's browser window was minimised"},
        // Mapped again, the window manager may place it anew: back where it was.
        {"hidden", "xdotool windowunmap --sync " + browser,
         "xdotool windowmap --sync " + browser + " windowmove --sync " + browser + " 0 0",
         "Game window hidden", "stopping autoplay: the game's browser window was hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int offBefore = assistant->Count("autoplay off");
        const int plays = Number(table->Title(), "plays");
        assistant->Press(ids::kAutoPlayButton);
        ASSERT_TRUE(WaitFor([&] { return Number(table->Title(), "plays") >= plays + 2; }, 30));
        Shell(c.lose + " >/dev/null 2>&1");
        EXPECT_TRUE(WaitFor([&] { return assistant->Count(c.logged) == 1; }, 5))
            << assistant->Last("stopping autoplay");
        EXPECT_EQ(assistant->Count("steps read nothing"), 0);
        const int playsAtStop = Number(table->Title(), "plays");
        SleepMs(2000);
        EXPECT_TRUE(assistant->StatusIs(c.status)) << assistant->Last("status: ");
        EXPECT_EQ(assistant->Count("autoplay off"), offBefore + 1);
        EXPECT_EQ(Number(table->Title(), "plays"), playsAtStop);
        assistant->SaveScreenshot(std::string("status-") + c.what + ".png");
        Shell(c.bringBack + " >/dev/null 2>&1");
        EXPECT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 20))
            << assistant->Last("status: ");
        EXPECT_EQ(Field(table->Title(), "misclicks"), "0");
    }
}

// The user's browser drawn at desktop scale 1.5, as on most laptops: the real window, switched on
// by a click on its Autoplay button, plays a whole game with every click on its target, and its
// counters agree with the table's.
// The user zooms the page to 125 % in the middle of a game, with the keys the browser takes: the
// window's autoplay reads the game at its new scale, plays it to the end without a misclick and
// leaves the user's zoom alone.
TEST_F(AssistantWindowTest, AutoPlayPlaysOnWhenThePageIsZoomedDuringAGame) {
    ASSERT_TRUE(table->Load("seed=4"));
    ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30))
        << assistant->Last("status: ");
    const std::string before = table->Title();
    const int onBefore = assistant->Count("autoplay on");
    const int offBefore = assistant->Count("autoplay off");
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(WaitFor([&] { return assistant->Count("autoplay on") == onBefore + 1; }, 10));
    ASSERT_TRUE(WaitFor(
        [&] { return Number(table->Title(), "plays") >= Number(before, "plays") + 3; }, 60));

    const std::string id = std::to_string(table->window);
    Shell("xdotool windowactivate --sync " + id + " key ctrl+equal ctrl+equal");
    // The page really is drawn at 125 % now, as a reader of the screen measures it.
    GameScreen probe;
    const bool zoomed = WaitFor(
        [&] { return probe.Locate() && std::abs(probe.locator.measuredScale - 1.25) < 1e-6; }, 15);
    const bool ended = WaitFor(
        [&] {
            const std::string title = table->Title();
            return Number(title, "games") > Number(before, "games") ||
                   Field(title, "misclicks") != Field(before, "misclicks") ||
                   assistant->Count("autoplay off") > offBefore;
        },
        300);
    const bool stillOn = assistant->Count("autoplay off") == offBefore;
    if (stillOn) {
        assistant->Press(ids::kAutoPlayButton);
        EXPECT_TRUE(WaitFor([&] { return assistant->Count("autoplay off") == offBefore + 1; }, 10));
    }
    const bool zoomKept = probe.Locate() && std::abs(probe.locator.measuredScale - 1.25) < 1e-6;
    Shell("xdotool windowactivate --sync " + id + " key ctrl+0");  // for the tests after this one
    SleepMs(800);
    const std::string title = table->Title();
    std::cout << "table: " << title << "\n";
    EXPECT_TRUE(zoomed) << "the page was not zoomed to 125 %";
    EXPECT_TRUE(ended) << title;
    EXPECT_TRUE(stillOn) << assistant->Last("status: ");
    EXPECT_EQ(Number(title, "games"), Number(before, "games") + 1);
    EXPECT_EQ(Field(title, "misclicks"), Field(before, "misclicks"));
    EXPECT_TRUE(zoomKept) << "the zoom was reset";
    EXPECT_EQ(assistant->Count("resetting the page zoom"), 0);
}

TEST_F(AssistantWindowTest, AutoPlayPlaysAWholeGameAtDesktopScaleOneAndAHalf) {
    assistant.reset();
    table->Close();
    ASSERT_TRUE(WaitFor([] { return FindWindow("Practice table") == kNoWindow; }, 15));
    // 1000 x 700 is 1500 x 1050 screen pixels: the whole table, left of the assistant's window.
    table->Open("--size 1000x700 --scale 1.5", "seed=3", /*activate=*/false);
    assistant = std::make_unique<Assistant>(kFastSettings);
    ASSERT_TRUE(assistant->Running());
    ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30))
        << assistant->Last("status: ");
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(WaitFor([] { return assistant->Count("autoplay on") == 1; }, 10));
    const bool played = WaitFor(
        [] {
            const std::string title = table->Title();
            // The assistant counts the game once it has read the end screen.
            return (Number(title, "games") >= 1 && assistant->Count(" games=1 ") > 0) ||
                   Field(title, "misclicks") != "0";
        },
        240);
    assistant->Press(ids::kAutoPlayButton);
    EXPECT_TRUE(WaitFor([] { return assistant->Count("autoplay off") == 1; }, 10));
    const std::string title = table->Title();
    std::cout << "table: " << title << "\n";
    ASSERT_TRUE(played) << title;
    EXPECT_EQ(Field(title, "misclicks"), "0");
    EXPECT_EQ(Number(title, "games"), 1);
    const std::string counters = assistant->Last(" games=");
    std::cout << "assistant: " << counters << "\n";
    EXPECT_EQ(Number(counters, "games"), 1);
    EXPECT_EQ(Number(counters, "tokens"), Number(title, "tokens"));
    EXPECT_EQ(Number(counters, "best"), Number(title, "best"));
    EXPECT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 10))
        << assistant->Last("status: ");
    assistant->SaveScreenshot("autoplay-scale-1.5.png");

    // Back to the table at 1:1 for the tests after this one.
    table->Close();
    ASSERT_TRUE(WaitFor([] { return FindWindow("Practice table") == kNoWindow; }, 15));
    table->Open("--size 1560x1000", "seed=3", /*activate=*/false);
}

// Autoplay stopped by the browser closing: the status says so, not "Playing...". Last, since the
// browser does not come back.
TEST_F(AssistantWindowTest, ClosingTheBrowserStopsAutoplayAndTheStatusSaysSo) {
    ASSERT_TRUE(table->Load("seed=3"));
    ASSERT_TRUE(WaitFor([] { return assistant->StatusIs("Monitoring game"); }, 30));
    const int plays = Number(table->Title(), "plays");
    const int offBefore = assistant->Count("autoplay off");
    assistant->Press(ids::kAutoPlayButton);
    ASSERT_TRUE(WaitFor([&] { return Number(table->Title(), "plays") >= plays + 2; }, 30));
    kill(table->browser, SIGTERM);
    table->browser = 0;
    EXPECT_TRUE(WaitFor(
        [] {
            return assistant->Count("stopping autoplay: the game's browser window was closed") == 1;
        },
        30));
    SleepMs(2000);
    EXPECT_TRUE(assistant->StatusIs("Game window closed")) << assistant->Last("status: ");
    EXPECT_EQ(assistant->Count("autoplay off"), offBefore + 1);
    assistant->SaveScreenshot("status-closed.png");
}

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zibbo::table = new zibbo::Table;
    ::testing::AddGlobalTestEnvironment(zibbo::table);  // gtest owns and deletes it
    return RUN_ALL_TESTS();
}
