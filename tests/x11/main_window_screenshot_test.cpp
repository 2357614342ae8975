// Screenshots of the real main window on Xvfb with openbox: expanded with a board, collapsed, and
// the about box. The pictures go to $ZIBBO_SCREENSHOT_DIR (the README's come from
// `ZIBBO_SCREENSHOT_DIR=$PWD/docs ctest --preset default -R main_window_screenshot`), else to
// the build tree. The test also checks that the skin reaches the screen 1:1.

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "app/ids.h"
#include "settings/program_paths.h"
#include "shell/qt/app/about_dlg.h"
#include "shell/qt/app/base_template_dlg.h"
#include "shell/qt/ui/qt_image.h"
#include "support/sound_player.h"

#include "quiet_main_window_services.h"

// Last: Xlib's macros break the Qt headers above.
#include "qt_on_x11.h"

namespace zibbo {
namespace {

using testing::Until;

QString ShotDir() {
    const QString dir = qEnvironmentVariableIsEmpty("ZIBBO_SCREENSHOT_DIR")
                            ? QStringLiteral(ZIBBO_BINARY_DIR "/screenshots")
                            : qEnvironmentVariable("ZIBBO_SCREENSHOT_DIR");
    QDir().mkpath(dir);
    return dir;
}

QImage Grab(QRect global) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage GrabFramed(QWidget& window) {
    return Grab(window.frameGeometry());
}

// Pixels of the screen rows [top, bottom) of the client that differ from skin rows starting at
// `skinTop`.
int SkinMismatches(const QImage& client, const QImage& skin, int top, int bottom, int skinTop) {
    int bad = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < skin.width(); ++x) {
            bad += client.pixel(x, y) != skin.pixel(x, y - top + skinTop);
        }
    }
    return bad;
}

void Settle(int ms) {
    Until([] { return false; }, ms);
}

TEST(MainWindowScreenshot, ExpandedCollapsedAndAboutBox) {
    auto app = testing::MakeX11App();
    const testing::QuietMainWindowServices services;
    const QImage skin = ArtPixmap(ids::kSkinBitmap).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(skin.size(), QSize(227, 328));

    CBaseTemplateDlg dlg(nullptr, services.Get());
    dlg.OnInitDialog();
    dlg.Display().SetBoard("RG5YP7GY2PP9RY5GG1YR3PGTYG4.........PW................X..X");
    dlg.SetSkinText(0, QStringLiteral("Monitoring game"), true);
    dlg.Window().move(40, 40);
    dlg.Window().show();
    ASSERT_TRUE(Until([&] { return dlg.isVisible() && dlg.Window().frameGeometry().top() > 0; }));
    Settle(400);

    QImage client = Grab(QRect(dlg.mapToGlobal(QPoint(0, 0)), dlg.size()));
    EXPECT_EQ(SkinMismatches(client, skin, 181, 197, 181), 0) << "below the board view";
    EXPECT_EQ(SkinMismatches(client, skin, 215, 238, 215), 0) << "between counters and buttons";
    EXPECT_TRUE(GrabFramed(dlg.Window()).save(ShotDir() + "/main-expanded.png"));

    dlg.OnCommand(ids::kCollapseButton);
    Settle(400);
    client = Grab(QRect(dlg.mapToGlobal(QPoint(0, 0)), dlg.size()));
    EXPECT_EQ(client.height(), 328 - 232);
    // Collapsed, the client shows the skin from row 232: its button wells and bottom strip.
    EXPECT_EQ(SkinMismatches(client, skin, 0, 6, 232), 0);
    EXPECT_TRUE(GrabFramed(dlg.Window()).save(ShotDir() + "/main-collapsed.png"));
    dlg.OnCommand(ids::kCollapseButton);

    CAboutDlg about(&dlg.Window());
    about.move(320, 40);
    about.show();
    ASSERT_TRUE(Until([&] { return about.isVisible() && about.frameGeometry().top() > 0; }));
    Settle(400);
    EXPECT_TRUE(GrabFramed(about).save(ShotDir() + "/about.png"));
}

}  // namespace
}  // namespace zibbo
