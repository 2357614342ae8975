// A whole game at the desktop scales most laptops run at (1.5, and 1.25, whose uneven pixel grid
// gives every fourth game pixel two screen pixels): Chromium draws the practice table with every
// pixel of the game that many screen pixels wide, on the private display that tools/with-xvfb.sh
// started. The play controller reads it at that scale and clicks it through the
// X11 backend; the table's own title says what it showed and whether a click missed.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/controller/headless_driver.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"
#include "tests/e2e/e2e_helpers.h"

namespace zibbo {
namespace {

using e2e::Field;
using e2e::Number;
using e2e::Shell;
using e2e::SleepMs;

constexpr unsigned kSeed = 3;

struct DesktopScale {
    double factor;
    const char* flag;  // as tools/practice-browser.sh --scale takes it
    const char* name;
};

constexpr DesktopScale kScales[] = {
    {1.5, "1.5", "OneAndAHalf"},
    {1.25, "1.25", "OneAndAQuarter"},
};

class ScaledPlayTest : public ::testing::TestWithParam<DesktopScale>,
                       protected e2e::PracticeBrowser {
  protected:
    void SetUp() override {
        Settings() = ProgramSettings{};
        Settings().PlaySpeed = 1;
        // 1100 x 700 is at most 1650 x 1050 screen pixels here: the whole table on the display.
        Open(std::string("--size 1100x700 --scale ") + GetParam().flag,
             "seed=" + std::to_string(kSeed), /*activate=*/true);
    }
    void TearDown() override {
        Settings() = ProgramSettings{};
        Close();
    }
};

TEST_P(ScaledPlayTest, PlaysAWholeGame) {
    const double scale = GetParam().factor;
    Engine engine(kSeed);
    GameScreen screen;
    SystemDateTime dateTime;
    HeadlessDriver driver(screen, engine, dateTime);
    ASSERT_TRUE(driver.RunUntil([&] { return screen.IsValid(); }, 15000));
    EXPECT_NEAR(screen.locator.measuredScale, scale, 1e-6);

    int steps = 0;
    int misread = 0;
    std::string firstMisread;
    bool endSeen = false;
    driver.Controller().SetStepObserver([&](const PlayController::Step& step) {
        if (step.kind != PlayController::Step::Kind::kAutoPlay) {
            return;
        }
        ++steps;
        // Nothing was clicked since the capture, so the title still describes it.
        const std::string title = Title();
        endSeen = endSeen || Field(title, "screen") == "end";
        if (step.board != Field(title, "board") && misread++ == 0) {
            firstMisread = "read " + step.board + "\ntable " + Field(title, "board");
        }
    });
    driver.Controller().ToggleAutoPlay();
    ASSERT_TRUE(driver.Controller().AutoPlayOn());
    driver.RunUntil(
        [&] {
            const std::string title = Title();
            return (endSeen && Field(title, "screen") == "play" && Number(title, "games") >= 1) ||
                   Number(title, "misclicks") > 0 || steps >= 600 ||
                   !driver.Controller().AutoPlayOn();
        },
        15 * 60 * 1000);
    if (driver.Controller().AutoPlayOn()) {
        driver.Controller().ToggleAutoPlay();
    }
    const std::string title = Title();
    std::cout << "final title: " << title << "\n";
    EXPECT_EQ(misread, 0) << "first misread:\n" << firstMisread;
    EXPECT_TRUE(endSeen) << title;
    EXPECT_EQ(Number(title, "games"), 1);
    EXPECT_EQ(Field(title, "misclicks"), "0");
    EXPECT_EQ(driver.Controller().counters.games, 1);
    EXPECT_NEAR(screen.locator.measuredScale, scale, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(DesktopScales, ScaledPlayTest, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<DesktopScale>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zibbo
