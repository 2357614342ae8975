// The replay table's reading of a recorded game: a press goes on only inside a recorded
// rectangle, with the table's own edges (left and top inside, right and bottom outside), and a
// manifest that cannot be followed to its end is refused with the line that is wrong.

#include "tests/win32/replay_manifest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zibbo::testing {
namespace {

ReplayManifest Parse(const std::string& text, std::string& why) {
    std::istringstream in(text);
    ReplayManifest manifest;
    EXPECT_TRUE(ParseReplayManifest(in, manifest, why)) << why;
    return manifest;
}

TEST(ReplayManifestTest, PressesGoOnOnlyInsideTheRecordedTargets) {
    std::string why;
    const ReplayManifest m = Parse(
        "# comment\r\ncounters games=1 tokens=64 best=48\r\n\r\n"
        "000.png 10,20,5,4 001.png card0\r\n"
        "001.png 100,0,2,2;200,0,2,2 002.png pickrow0\r\n"
        "002.png - - end\r\n",
        why);
    ASSERT_EQ(m.screens.size(), 3u) << why;
    EXPECT_EQ(m.games, 1);
    EXPECT_EQ(m.tokens, 64);
    EXPECT_EQ(m.best, 48);
    EXPECT_EQ(m.screens[1].name, "pickrow0");
    struct Case {
        std::size_t screen;
        Point p;
        bool advances;
    };
    for (const Case& c : {
             Case{0, {10, 20}, true},   // top-left corner
             Case{0, {14, 23}, true},   // last pixel inside
             Case{0, {15, 20}, false},  // right edge
             Case{0, {10, 24}, false},  // bottom edge
             Case{0, {9, 21}, false},   // left of it
             Case{1, {201, 1}, true},   // the second of two targets
             Case{1, {12, 21}, false},  // the previous screen's target
             Case{2, {10, 20}, false},  // the last screen has none
             Case{3, {10, 20}, false},  // past the end
         }) {
        EXPECT_EQ(m.Advances(c.screen, c.p), c.advances)
            << "screen " << c.screen << " at " << c.p.x << "," << c.p.y;
    }
}

TEST(ReplayManifestTest, RefusesAManifestThatCannotBeFollowed) {
    const std::string counters = "counters games=1 tokens=2 best=3\n";
    struct Case {
        std::string text;
        std::string says;
    };
    for (const Case& c : {
             Case{counters + "000.png 1,2,3 001.png a\n001.png - - end\n", "line 2: bad rect"},
             Case{counters + "000.png 1,2,0,4 001.png a\n001.png - - end\n", "bad rect"},
             Case{counters + "000.png 1,2,3,4 002.png a\n001.png - - end\n", "002.png"},
             Case{counters + "000.png 1,2,3,4 001.png a\n", "not 001.png"},
             Case{counters + "000.png - - end\n001.png - - end\n", "following line's (001.png)"},
             Case{counters + "000.png - 001.png a\n", "without rectangles"},
             Case{counters + "000.png 1,2,3,4 001.png\n", "line 2: expected FILE"},
             Case{counters + "000.png 1,2,3,4 001.png a b\n", "line 2: expected FILE"},
             Case{"counters games=x\n000.png - - end\n", "line 1: expected counters"},
             Case{"000.png - - end\n", "no counters"},
             Case{"", "no screens"},
         }) {
        std::istringstream in(c.text);
        ReplayManifest m;
        std::string why;
        EXPECT_FALSE(ParseReplayManifest(in, m, why)) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << "\nsaid: " << why;
    }
}

}  // namespace
}  // namespace zibbo::testing
