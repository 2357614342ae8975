// The main window with its play controller on the fake desktop: the window's Qt timers run the
// controller, and its buttons reach it.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/controller/play_controller.h"
#include "app/ids.h"
#include "platform/fake/fake_desktop.h"
#include "qt_app_environment.h"
#include "settings/program_settings.h"
#include "shell/qt/app/base_template_dlg.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// Runs Qt's event loop in 20 ms slices until `done` holds or about `ms` have gone by. Qt timers
// fire only while the loop runs, so a plain sleep would never let the controller tick.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 20) {
        QTest::qWait(20);
    }
    // Asked once more, so a change made during the last slice still counts.
    return done();
}

TEST(MainWindowPlay, TimersAndButtonsDriveThePlayController) {
    const std::string state = ::testing::TempDir() + "zibbo-app-play-state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);  // the log goes there
    FakeDesktop desk({1920, 1080});
    // The fake desktop is installed before the dialog is built and taken out only after it is
    // gone, which is why the dialog lives in an inner block.
    InstallBackend(&desk);
    Settings() = ProgramSettings{};
    Image picture;
    ASSERT_TRUE(ReadImageFile(
        std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/practice-play-seed7.png", picture));
    const WindowId game =
        desk.AddWindow("Practice table - Chromium", "Chromium", {0, 0, 1600, 1000});
    desk.Paint(game, {0, 0}, picture);
    desk.Activate(game);
    {
        CBaseTemplateDlg dialog;
        ASSERT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(dialog.TimerInterval(ids::kStatusTimer), 500);
        ASSERT_TRUE(WaitUntil([&] { return dialog.SkinText(0) == "Monitoring game"; }, 5000));
        EXPECT_EQ(dialog.Display().Board().substr(0, 6), "GG3PP2");

        dialog.OnCommand(ids::kShowHintButton);
        EXPECT_EQ(dialog.TimerInterval(ids::kStatusTimer), 1000);

        dialog.OnCommand(ids::kAutoPlayButton);
        EXPECT_TRUE(dialog.Controller().AutoPlayOn());
        // Autoplay swaps the timers: the status timer stops and the 900 ms play timer takes over.
        // Switching it off at the end swaps them back, with the status period at 500 ms again, not
        // the 1000 ms that Show Hint had set.
        EXPECT_FALSE(dialog.IsTimerActive(ids::kStatusTimer));
        EXPECT_EQ(dialog.TimerInterval(ids::kPlayTimer), 900);
        EXPECT_FALSE(dialog.ShowHintButton().isEnabled());
        // The play timer's tick clicks in the game.
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const FakeEvent& e : desk.Events()) {
                    // The window is compared too, so a press that lands in another window does not
                    // count.
                    if (e.kind == FakeEvent::Kind::kButtonDown && e.window == game) {
                        return true;
                    }
                }
                return false;
            },
            3000));
        EXPECT_EQ(dialog.SkinText(0), "Playing...");

        dialog.OnCommand(ids::kAutoPlayButton);
        EXPECT_FALSE(dialog.Controller().AutoPlayOn());
        EXPECT_EQ(dialog.TimerInterval(ids::kStatusTimer), 500);
        EXPECT_FALSE(dialog.IsTimerActive(ids::kPlayTimer));
    }
    InstallBackend(nullptr);
}

}  // namespace
}  // namespace zibbo
