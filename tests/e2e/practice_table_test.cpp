// The practice table in a real Chromium on the private display: every template is found where the
// readers look for it, the anchor passes its confirmation only where the bar is meant to show,
// clicks at the click points do what each screen offers, and the assistant's own reading, engine
// and clicks play a seeded game to its end without a misclick.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/board.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

using namespace std::chrono_literals;

constexpr Colour kOrange = MakeColour(255, 150, 0);
constexpr Colour kDark = MakeColour(33, 33, 33);

// Chromium showing one view of the table, started by the project's script; closed with the object.
class Browser {
  public:
    explicit Browser(const std::string& query) {
        const std::string command =
            std::string("'") + ZIBBO_SOURCE_DIR + "/tools/practice-browser.sh' '" + query + "'";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe) != nullptr) {
                pid_ = std::atoi(line);
            }
            pclose(pipe);
        }
    }
    ~Browser() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
    }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

  private:
    pid_t pid_ = 0;
};

WindowId FindTableWindow() {
    for (WindowId w : Platform().Windows().TopLevelWindows()) {
        if (Platform().Windows().Title(w).rfind("Practice table - ", 0) == 0) {
            return w;
        }
    }
    return kNoWindow;
}

std::string TitleField(WindowId w, const std::string& key) {
    const std::string title = Platform().Windows().Title(w);
    const std::string tag = " " + key + "=";
    const auto at = title.find(tag);
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + tag.size();
    return title.substr(start, title.find(' ', start) - start);
}

class PracticeTable : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto opened = OpenX11Backend();
        ASSERT_NE(opened.backend, nullptr) << opened.error;
        backend_ = std::move(opened.backend);
        InstallBackend(backend_.get());
        Settings().PlaySpeed = 1;
    }
    static void TearDownTestSuite() {
        InstallBackend(nullptr);
        backend_.reset();
    }
    void TearDown() override { Close(); }

    // Opens the table on `query` and locates it the way the assistant does; the picture is
    // steady when this returns.
    void Open(const std::string& query) {
        Close();
        browser_ = std::make_unique<Browser>(query);
        window_ = kNoWindow;
        for (int i = 0; i < 300 && window_ == kNoWindow; ++i) {
            std::this_thread::sleep_for(100ms);
            window_ = FindTableWindow();
        }
        ASSERT_NE(window_, kNoWindow) << "the table did not open for " << query;
        // The game screen's snapshot is the one every template test below reads, whether
        // WaitUntilSteady or a reading of the game screen took it last.
        screen_ = std::make_unique<GameScreen>();
        WaitUntilSteady();
        bool found = false;
        for (int call = 0; call < 12 && !found; ++call) {
            found = screen_->Locate();
        }
        ASSERT_TRUE(found) << "no anchor for " << query;
        ASSERT_EQ(screen_->gameWindow, window_);
        X = screen_->anchorX;
        Y = screen_->anchorY;
    }
    void Close() {
        screen_.reset();
        browser_.reset();
        for (int i = 0; i < 100 && FindTableWindow() != kNoWindow; ++i) {
            std::this_thread::sleep_for(100ms);
        }
    }
    void WaitUntilSteady() {
        Image previous;
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(200ms);
            TakeWindowSnapshot(window_, screen_->snapshot);
            if (!previous.Empty() && previous == screen_->snapshot) {
                return;
            }
            previous = screen_->snapshot;
        }
    }
    std::string Field(const std::string& key) { return TitleField(window_, key); }
    // Clicks the page has taken so far, whether they did something or not.
    int ClicksTaken() {
        return std::atoi(Field("plays").c_str()) + std::atoi(Field("misclicks").c_str());
    }
    // A busy browser can sit on a click for longer than WaitUntilSteady looks, and then the
    // steady picture is the one before the click: wait until the page has taken `count` clicks.
    // A move the executor skipped (a button held) never arrives, so this gives up after a while.
    void WaitForClicks(int count) {
        for (int i = 0; i < 100 && ClicksTaken() < count; ++i) {
            std::this_thread::sleep_for(50ms);
        }
    }

    // Template tests on the current snapshot, rectangles relative to the anchor.
    bool Exact(int id, int l, int t, int r, int b) {
        Image c;
        GrabRect(screen_->snapshot, window_, {X + l, Y + t, X + r, Y + b}, c);
        Point p;
        return FindBitmapInResource(id, c, p);
    }
    bool Keyed(int id, int l, int t, int r, int b, int tolerance) {
        Image c;
        GrabRect(screen_->snapshot, window_, {X + l, Y + t, X + r, Y + b}, c);
        Point p;
        return FindResourceKeyed(id, c, p, 0, tolerance);
    }
    bool HandGlyph(int id, int slot) {
        const int x = -518 + 68 * slot;
        return Keyed(id, x - 10, 259 - 7, x + 4, 259 + 7, 40);
    }
    bool PlayGlyph(int id, int slot) {
        const int x = -530 + 82 * slot;
        return Keyed(id, x - 7, 89 - 7, x + 7, 89 + 7, 35);
    }
    bool Marker(int id) { return Exact(id, -313, 325, -299, 339); }
    bool BarConfirmed() {
        return CountColorPixelsInRect(screen_->snapshot, window_, kDark,
                                      {X + 35, Y - 8, X + 140, Y + 10}, 5) >= 50 &&
               CountColorPixelsInRect(screen_->snapshot, window_, kOrange,
                                      {X + 20, Y + 12, X + 30, Y + 28}, 35) >= 10;
    }
    bool AnyBarNearAnchor() {
        bool found = false;
        for (int id : {998, 997, 996}) {
            Point p;
            found = found || FindResourceInRect(screen_->snapshot, window_, id, p,
                                                {X - 82, Y - 66, X + 216, Y + 86}, 35);
        }
        return found;
    }
    // The board, tokens and best read by the assistant equal what the table says it shows.
    void ExpectReadingMatchesTitle() {
        EXPECT_EQ(screen_->ReadBoard(), Field("board"));
        EXPECT_EQ(std::to_string(screen_->ReadTokens()), Field("readtokens"));
        EXPECT_EQ(std::to_string(screen_->ReadBest()), Field("readbest"));
    }
    void Click(int position) {
        const int taken = ClicksTaken();
        screen_->PerformMove({position});
        WaitForClicks(taken + 1);
        std::this_thread::sleep_for(300ms);
        WaitUntilSteady();
    }

    static std::unique_ptr<Backend> backend_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<GameScreen> screen_;
    WindowId window_ = kNoWindow;
    int32_t X = 0;
    int32_t Y = 0;
};
std::unique_ptr<Backend> PracticeTable::backend_;

TEST_F(PracticeTable, CardGlyphsPowerUpsAndUndoMatchOnThePlayScreen) {
    Open("seed=1&screen=play&hand=RG1GP2PY3YR4RR5GG6PP7...&play=YY8RR9GGTPPW&pu=BMPW&undos=2");
    const int hand[] = {161, 162, 163, 164, 165, 166, 167};
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(HandGlyph(hand[k], k)) << hand[k];
        // A glyph never passes for its neighbour in the search order.
        EXPECT_FALSE(HandGlyph(hand[(k + 1) % 7], k)) << hand[k];
    }
    const int play[] = {191, 192, 183, 193};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(PlayGlyph(play[k], k)) << play[k];
    }
    EXPECT_TRUE(Exact(223, -520, 137, -506, 151));
    EXPECT_TRUE(Exact(222, -450, 137, -436, 151));
    EXPECT_FALSE(Exact(222, -520, 137, -506, 151));
    EXPECT_TRUE(Exact(246, -219, 347, -205, 361));
    EXPECT_TRUE(Marker(232));
    EXPECT_TRUE(BarConfirmed());
    EXPECT_EQ(screen_->ReadBoard().substr(36, 4), "BMPW");
    ExpectReadingMatchesTitle();

    Open("seed=1&screen=play&hand=YY8RG9PYT..W" + std::string(12, '.') + "&play=RR1GG2PP3YY4");
    const int hand2[] = {168, 169, 170, 160};
    const int play2[] = {184, 185, 186, 187};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(HandGlyph(hand2[k], k)) << hand2[k];
        EXPECT_TRUE(PlayGlyph(play2[k], k)) << play2[k];
    }
    ExpectReadingMatchesTitle();

    Open("seed=1&screen=play&hand=" + std::string(24, '.') + "&play=RR5GG6PP7");
    const int play3[] = {188, 189, 190};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(PlayGlyph(play3[k], k)) << play3[k];
    }
    ExpectReadingMatchesTitle();
}

// Every screen but play and end covers the bar and shows the knob at the same point, so the
// play-again search does not find the anchor's own bar there.
TEST_F(PracticeTable, ScreenPicturesMatchAndTheBarShowsOnlyInPlayAndAtTheEnd) {
    struct Case {
        const char* query;
        int marker;  // picture expected at the marker spot, 0 for none
        bool bar;
    };
    const Case cases[] = {
        {"seed=2&screen=pick", 203, false},
        {"seed=2&screen=out", 226, false},
        {"seed=2&screen=clear", 229, false},
        {"seed=2&screen=roundover", 231, false},
        {"seed=2&screen=ok", 0, false},
        {"seed=2&screen=tally", 0, false},
        {"seed=2&screen=end&tok=120&best=102", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Open(c.query);
        for (int id : {203, 226, 229, 231, 232}) {
            EXPECT_EQ(Marker(id), id == c.marker) << id;
        }
        EXPECT_EQ(BarConfirmed() && AnyBarNearAnchor(), c.bar);
        Point p;
        const bool knob = FindResourceInRect(screen_->snapshot, window_, 157, p,
                                             {X - 25, Y - 25, X + 25, Y + 25});
        EXPECT_EQ(knob, !c.bar);
        if (knob) {
            EXPECT_EQ(p, (Point{X, Y}));
        }
        const std::string screen = Field("screen");
        if (screen == "pick") {
            for (int r = 0; r < 3; ++r) {
                for (int col = 0; col < 3; ++col) {
                    const int cx = -388 + 146 * col;
                    const int cy = 83 + 80 * r;
                    EXPECT_TRUE(Exact(205, cx - 7, cy - 7, cx + 7, cy + 7)) << r << "," << col;
                }
            }
        }
        EXPECT_EQ(Exact(245, -287, 404, -273, 418), screen == "tally");
        EXPECT_EQ(Exact(230, -257, 257, -243, 271), screen == "end");
        ExpectReadingMatchesTitle();
    }
}

TEST_F(PracticeTable, CountersReadEveryDigitOfBothFonts) {
    const std::pair<int, int> shown[] = {{120, 102}, {345, 134}, {678, 56}, {9, 78}, {0, 149}};
    for (const auto& [tokens, best] : shown) {
        Open("seed=3&screen=end&tok=" + std::to_string(tokens) + "&best=" + std::to_string(best));
        EXPECT_EQ(screen_->ReadTokens(), tokens);
        EXPECT_EQ(screen_->ReadBest(), best);
    }
}

TEST_F(PracticeTable, ClicksAtClickPointsDoWhatTheScreenOffers) {
    struct Case {
        std::string query;
        int position;      // clicked at its click point
        int readPosition;  // what the reader must see there first
        char read;
        std::string field;  // title field after the click
        std::string expected;
    };
    const std::string dots24(24, '.');
    const std::string playFlags = std::string(10, '.') + "....X..";
    const Case cases[] = {
        {"seed=4&screen=play&hand=RG5GY9" + dots24 + "&play=RR1&pu=PWWP", 0, 2, '5', "board",
         "...GY9" + std::string(18, '.') + "RR1RG5......PWWP" + playFlags + "X"},
        {"seed=4&screen=play&hand=RG5" + dots24 + "&play=RR1GG2&undos=1&pu=....", 57, 57, 'X',
         "board", "RG5GG2" + std::string(18, '.') + "RR1" + std::string(13, '.') + playFlags + "."},
        {"seed=4&screen=play&hand=RG5" + dots24 + "&play=RR1&pu=P...", 36, 36, 'P', "plays", "1"},
        {"seed=4&screen=out&hand=RG5" + dots24 + "&play=YY1", 50, 50, 'X', "screen", "roundover"},
        {"seed=4&screen=pick", 44, 44, 'C', "board", std::string(40, '.') + "XCCC...CCC........"},
        {"seed=4&screen=pick&grid=.X..X...X", 40, 40, 'X', "screen", "ok"},
        {"seed=4&screen=ok", 55, 55, 'X', "screen", "play"},
        {"seed=4&screen=clear", 52, 52, 'X', "screen", "pick"},
        {"seed=4&screen=roundover&round=2", 53, 53, 'X', "round", "3"},
        {"seed=4&screen=tally", 56, 56, 'X', "screen", "end"},
        {"seed=4&screen=end&tok=5&best=5", 51, 51, 'X', "screen", "play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Open(c.query);
        // The reading also places the OK button's click point where it found the button.
        ASSERT_EQ(screen_->ReadBoard()[std::size_t(c.readPosition)], c.read);
        Click(c.position);
        EXPECT_EQ(Field(c.field), c.expected);
        EXPECT_EQ(Field("misclicks"), "0");
    }
}

TEST_F(PracticeTable, TheAssistantPlaysASeededGameToTheEnd) {
    Open("seed=7");
    Engine engine;
    std::set<std::string> screens;
    int steps = 0;
    std::string misses = "0";
    while (Field("games") == "0" && steps < 250) {
        ++steps;
        // The title changes with the click, the picture a frame later.
        std::string board = screen_->ReadBoard();
        for (int i = 0; i < 20 && board != Field("board"); ++i) {
            WaitUntilSteady();
            board = screen_->ReadBoard();
        }
        ASSERT_EQ(board, Field("board")) << "step " << steps;
        screens.insert(Field("screen"));
        const MoveList moves = engine.ChooseMove(Board(board), false);
        ASSERT_FALSE(moves.empty()) << "nothing to do on " << board;
        // One line per step, so that a misclick can be traced to the reading and the move.
        std::string list;
        for (int32_t v : moves) {
            list += (list.empty() ? "" : ",") + std::to_string(v);
        }
        std::printf("step %3d %-9s %s -> [%s]\n", steps, Field("screen").c_str(), board.c_str(),
                    list.c_str());
        const int taken = ClicksTaken();
        screen_->PerformMove(moves);
        WaitForClicks(taken + int(moves.size()));
        std::this_thread::sleep_for(200ms);
        WaitUntilSteady();
        if (Field("misclicks") != misses) {
            misses = Field("misclicks");
            std::printf("misclick in step %d: %s\n", steps, Field("lastmiss").c_str());
        }
    }
    EXPECT_EQ(Field("games"), "1");
    EXPECT_EQ(Field("misclicks"), "0") << "the latest at " << Field("lastmiss");
    EXPECT_EQ(Field("screen"), "end");
    for (const char* s : {"play", "pick", "ok", "tally"}) {
        EXPECT_EQ(screens.count(s), 1u) << s;
    }
    std::printf("seed 7: one game in %d steps, screens seen:", steps);
    for (const auto& s : screens) {
        std::printf(" %s", s.c_str());
    }
    std::printf("\n");
}

}  // namespace
}  // namespace zibbo
