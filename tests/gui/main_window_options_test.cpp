// The options command from the main window's menu and its tray menu, with the dialog answered
// the way a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/ids.h"
#include "qt_app_environment.h"
#include "settings/dialog_template.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/options/program_options.h"
#include "shell/qt/ui/qt_image.h"
#include "support/sound_player.h"

namespace zibbo {
namespace {

using namespace options_id;

// Builds a real main window on a settings file in a temporary directory, with a recording sound
// player. No options service is set, so the commands open the real dialog.
class MainWindowOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath(QStringLiteral("Fenwright.ini")).toStdString();
        OverrideSettingsFilePath(ini_);
        Settings() = ProgramSettings{};
        services_.sound = &sound_;
        services_.trayAvailable = [] { return true; };
        services_.controlHeld = [] { return true; };  // no news band
        window_ = std::make_unique<CBaseTemplateDlg>(nullptr, services_);
        window_->OnInitDialog();
    }
    void TearDown() override {
        // The window goes first, while the settings path and the global record it was built with
        // are still in place.
        window_.reset();
        OverrideSettingsFilePath("");
        Settings() = ProgramSettings{};
    }

    // Runs the command `id` and answers the dialog it opens with `answer`.
    void Run(int id, std::function<void(CProgramOptions&)> answer) {
        bool answered = false;
        // Queued before the command because OnCommand blocks while the dialog is open. The timer
        // fires inside the dialog's own event loop, when the dialog is the active modal widget. If
        // none is open, `answered` stays false and the check at the end fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CProgramOptions*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            answered = true;
            EXPECT_EQ(dialog->parentWidget(), &window_->Window());
            answer(*dialog);
        });
        EXPECT_TRUE(window_->OnCommand(id));
        EXPECT_TRUE(answered) << "no options dialog opened";
    }

    static void Press(CProgramOptions& d, int id) {
        // QAbstractButton covers check boxes and push buttons alike: click() toggles the one and
        // triggers the other, and does nothing on a disabled control.
        static_cast<QAbstractButton*>(d.Control(id))->click();
    }

    QTemporaryDir dir_;
    std::string ini_;
    RecordingSoundPlayer sound_;
    MainWindowServices services_;
    std::unique_ptr<CBaseTemplateDlg> window_;
};

TEST_F(MainWindowOptionsTest, OkReloadsTheSettingsAndAppliesAlwaysOnTopAtOnce) {
    // Each pass toggles both boxes from where the last one left them. The first turns AlwaysOnTop
    // from true to false and rainbow from false to true, and the second turns both back, so
    // rainbow is set only after the first command.
    for (int id : {ids::kProgramOptions, ids::kTrayOptions}) {
        const bool wasOnTop = Settings().AlwaysOnTop;
        ASSERT_EQ(window_->Window().IsAlwaysOnTop(), wasOnTop);
        Run(id, [](CProgramOptions& d) {
            Press(d, kAlwaysOnTop);
            Press(d, kRainbow);
            Press(d, kOk);
        });
        EXPECT_EQ(Settings().AlwaysOnTop, !wasOnTop) << id;
        EXPECT_EQ(window_->Window().IsAlwaysOnTop(), !wasOnTop) << id;
        EXPECT_EQ(Settings().rainbow, id == ids::kProgramOptions) << id;
    }
}

TEST_F(MainWindowOptionsTest, CancelChangesNothing) {
    Run(ids::kTrayOptions, [](CProgramOptions& d) {
        Press(d, kAlwaysOnTop);
        Press(d, kCancel);
    });
    EXPECT_TRUE(Settings().AlwaysOnTop);
    EXPECT_TRUE(window_->Window().IsAlwaysOnTop());
    EXPECT_EQ(ReadFileBytes(ini_).status, FileBytes::Status::kMissing);
}

TEST_F(MainWindowOptionsTest, TheDialogPlaysThroughTheWindowsPlayerWithTheArtsIcons) {
    Run(ids::kProgramOptions, [](CProgramOptions& d) {
        // The sound is off by default and its buttons are disabled with it, so this box has to be
        // checked before Play can react.
        Press(d, kPlaySoundOnStart);
        Press(d, kPlayButton);
        // QIcon has no comparison of its own, so the icons are compared as rendered 16 x 16
        // images.
        const auto pixels = [&](int id) {
            return static_cast<QPushButton*>(d.Control(id))->icon().pixmap(16, 16).toImage();
        };
        EXPECT_EQ(pixels(kPlayButton), ArtIcon(133).pixmap(16, 16).toImage());
        EXPECT_EQ(pixels(kBrowseButton), ArtIcon(134).pixmap(16, 16).toImage());
        Press(d, kCancel);
    });
    EXPECT_EQ(sound_.played, std::vector<std::string>{GetProgramDirectory() + "/Fenwright.wav"});
}

}  // namespace
}  // namespace zibbo
