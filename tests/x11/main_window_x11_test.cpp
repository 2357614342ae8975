// The main window on a real X display with openbox: always on top as the window manager's
// "above" state, and the tray icon in a real XEmbed tray (trayer) with its menu and clicks.

#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "app/base_template_dlg.h"
#include "app/ids.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "support/sound_player.h"

// Last: Xlib's macros break the Qt headers above.
#include "qt_on_x11.h"

namespace zibbo {
namespace {

using testing::Until;
using testing::XView;

class MainWindowX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { app_ = testing::MakeX11App(); }
    static void TearDownTestSuite() { app_.reset(); }

    void SetUp() override {
        ASSERT_NE(x_.display(), nullptr);
        ini_ = dir_.filePath(QStringLiteral("Fenwright.ini")).toStdString();
        OverrideSettingsFilePath(ini_);
        services_.sound = &sound_;
        services_.runOptions = [] { return true; };
        services_.configureTicker = [](QWidget*, const QRect&) {};
        services_.startTicker = [] {};
        services_.controlHeld = [] { return false; };
    }
    void TearDown() override { OverrideSettingsFilePath(""); }

    Window FrameId(CBaseTemplateDlg& dlg) { return static_cast<Window>(dlg.Window().NativeId()); }

    bool Mapped(Window w) {
        XWindowAttributes a{};
        XSync(x_.display(), False);
        return XGetWindowAttributes(x_.display(), w, &a) != 0 && a.map_state == IsViewable;
    }

    static std::unique_ptr<QApplication> app_;
    XView x_;
    QTemporaryDir dir_;
    std::string ini_;
    RecordingSoundPlayer sound_;
    MainWindowServices services_;
};

std::unique_ptr<QApplication> MainWindowX11::app_;

TEST_F(MainWindowX11, AlwaysOnTopIsTheWindowManagersAboveState) {
    CBaseTemplateDlg dlg(nullptr, services_);
    dlg.OnInitDialog();
    dlg.Window().show();
    const Window w = FrameId(dlg);
    ASSERT_TRUE(Until([&] { return Mapped(w) && x_.HasState(w, "_NET_WM_STATE_ABOVE"); }));
    EXPECT_EQ(dlg.Screen().ownWindow, WindowId{w});

    // The options switch it off and on again on the same, still mapped window.
    Settings().AlwaysOnTop = false;
    dlg.OnCommand(ids::kProgramOptions);
    EXPECT_TRUE(Until([&] { return !x_.HasState(w, "_NET_WM_STATE_ABOVE"); }));
    EXPECT_TRUE(Mapped(w));
    Settings().AlwaysOnTop = true;
    dlg.OnCommand(ids::kTrayOptions);
    EXPECT_TRUE(Until([&] { return x_.HasState(w, "_NET_WM_STATE_ABOVE"); }));
    EXPECT_TRUE(Mapped(w));
    EXPECT_EQ(FrameId(dlg), w);
}

TEST_F(MainWindowX11, NotOnTopWhenTheSettingIsOff) {
    ASSERT_TRUE(ReplaceFileAtomically(ini_, "[GENERAL]\r\nAlwaysOnTop:=0\r\n"));
    CBaseTemplateDlg dlg(nullptr, services_);
    dlg.OnInitDialog();
    dlg.Window().show();
    const Window w = FrameId(dlg);
    ASSERT_TRUE(Until([&] { return Mapped(w); }));
    Until([] { return false; }, 200);
    EXPECT_FALSE(x_.HasState(w, "_NET_WM_STATE_ABOVE"));
}

class TrayTest : public MainWindowX11 {
  protected:
    void SetUp() override {
        MainWindowX11::SetUp();
        ASSERT_TRUE(ReplaceFileAtomically(ini_, "[GENERAL]\r\nMinimizeToTray:=1\r\n"));
        // openbox has no tray of its own: a small XEmbed tray docked at the bottom.
        tray_.start(QStringLiteral("trayer"),
                    {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                     "120", "--heighttype", "pixel", "--height", "32", "--SetDockType", "true"});
        ASSERT_TRUE(tray_.waitForStarted(5000)) << "trayer is missing (scripts/deps.sh test)";
        const Atom selection = XInternAtom(x_.display(), "_NET_SYSTEM_TRAY_S0", False);
        ASSERT_TRUE(Until([&] { return XGetSelectionOwner(x_.display(), selection) != 0; }, 10000));
        ASSERT_TRUE(Until([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
        auto opened = OpenX11Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        InstallBackend(backend_.get());
    }
    void TearDown() override {
        InstallBackend(nullptr);
        tray_.terminate();
        tray_.waitForFinished(3000);
        MainWindowX11::TearDown();
    }

    void Click(QPoint at, MouseButton button, int times = 1) {
        Input& input = Platform().InputDevice();
        input.MoveMouse({at.x(), at.y()});
        Until([] { return false; }, 50);
        for (int i = 0; i < times; ++i) {
            input.MouseButtonEvent(button, true);
            input.MouseButtonEvent(button, false);
            XSync(x_.display(), False);
            Until([] { return false; }, 30);
        }
    }

    // Minimises the window and waits until it hides and its icon sits in the tray.
    QPoint MinimiseIntoTray(CBaseTemplateDlg& dlg) {
        dlg.Window().showMinimized();
        EXPECT_TRUE(Until([&] { return dlg.IsTrayIconShown(); }));
        EXPECT_TRUE(Until([&] { return dlg.TrayIcon()->geometry().width() > 0; }, 5000));
        EXPECT_TRUE(Until([&] { return !Mapped(FrameId(dlg)); }));
        // Let the tray finish embedding before the first click.
        Until([] { return false; }, 300);
        return dlg.TrayIcon()->geometry().center();
    }

    void ChooseFromTrayMenu(CBaseTemplateDlg& dlg, int command) {
        QMenu* menu = dlg.TrayMenu();
        ASSERT_TRUE(Until([&] { return menu->isVisible(); }));
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == command) {
                Click(menu->mapToGlobal(menu->actionGeometry(action).center()), MouseButton::kLeft);
                return;
            }
        }
        FAIL() << "no item " << command;
    }

    QProcess tray_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(TrayTest, IconMenuAndClicks) {
    CBaseTemplateDlg dlg(nullptr, services_);
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.OnInitDialog();
    dlg.Window().show();
    ASSERT_TRUE(Until([&] { return Mapped(FrameId(dlg)); }));
    EXPECT_FALSE(dlg.IsTrayIconShown());

    // Right button: the popup; "Restore" brings the window back and takes the icon away.
    QPoint icon = MinimiseIntoTray(dlg);
    Click(icon, MouseButton::kRight);
    ChooseFromTrayMenu(dlg, ids::kTrayRestore);
    EXPECT_TRUE(Until([&] { return Mapped(FrameId(dlg)); }));
    EXPECT_FALSE(dlg.IsTrayIconShown());

    // A single left click does nothing; a double click restores.
    icon = MinimiseIntoTray(dlg);
    Click(icon, MouseButton::kLeft);
    Until([] { return false; }, 700);
    EXPECT_FALSE(Mapped(FrameId(dlg)));
    EXPECT_TRUE(dlg.IsTrayIconShown());
    Click(icon, MouseButton::kLeft, 2);
    EXPECT_TRUE(Until([&] { return Mapped(FrameId(dlg)); }));
    EXPECT_FALSE(dlg.IsTrayIconShown());

    // "Exit" while hidden ends the run.
    icon = MinimiseIntoTray(dlg);
    Click(icon, MouseButton::kRight);
    ChooseFromTrayMenu(dlg, ids::kAppExit);
    EXPECT_TRUE(Until([&] { return finished.count() == 1; }));
    EXPECT_FALSE(dlg.IsTrayIconShown());
}

}  // namespace
}  // namespace zibbo
