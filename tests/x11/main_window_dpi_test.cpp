// The main window on an X display whose logical DPI is 144 (Xft.dpi, as desktops set it): the
// window takes the DPI rule's outer size, frame included, and the wider board view.

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "settings/program_paths.h"
#include "shell/qt/app/base_template_dlg.h"
#include "support/sound_player.h"

// Last: Xlib's macros break the Qt headers above.
#include "qt_on_x11.h"

namespace zibbo {
namespace {

using testing::Until;
using testing::XView;

TEST(MainWindowDpi, ScaledByTheScreensLogicalDpi) {
    XView x;
    ASSERT_NE(x.display(), nullptr);
    x.SetResources("Xft.dpi:\t144\n");
    auto app = testing::MakeX11App();
    QTemporaryDir dir;
    OverrideSettingsFilePath(dir.filePath(QStringLiteral("Fenwright.ini")).toStdString());

    RecordingSoundPlayer sound;
    MainWindowServices services;
    services.sound = &sound;
    services.configureTicker = [](QWidget*, const QRect&) {};
    services.startTicker = [] {};
    services.controlHeld = [] { return false; };
    {
        CBaseTemplateDlg dlg(nullptr, services);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.ScaledForDpi(), 144);
        dlg.Window().show();
        const Window w = static_cast<Window>(dlg.Window().NativeId());
        std::optional<std::pair<int, int>> outer;
        EXPECT_TRUE(Until([&] {
            outer = x.OuterSize(w);
            return outer == std::pair{233, 396};
        })) << (outer ? outer->first : -1)
            << " x " << (outer ? outer->second : -1);
        EXPECT_EQ(dlg.Display().geometry(), QRect(8, 11, 220, 180));
        // Qt scales nothing itself: the bitmaps reach the screen 1:1.
        EXPECT_EQ(dlg.devicePixelRatioF(), 1.0);
        if (!qEnvironmentVariableIsEmpty("ZIBBO_SCREENSHOT_DIR")) {
            QScreen* screen = QGuiApplication::primaryScreen();
            const QRect r = dlg.Window().frameGeometry();
            screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                .save(qEnvironmentVariable("ZIBBO_SCREENSHOT_DIR") + "/main-144dpi.png");
        }
        EXPECT_EQ(dlg.TickerArea()->geometry(), QRect(152, 311, 71, 14));
    }
    OverrideSettingsFilePath("");
}

}  // namespace
}  // namespace zibbo
