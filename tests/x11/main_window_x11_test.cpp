// The main window on a real X display with openbox: always on top as the window manager's
// "above" state, Escape and the close box as a user presses them after activating the window as
// a user does, and the tray icon in a real XEmbed tray (trayer) with its menu and clicks.

#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include "app/ids.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "shell/qt/app/base_template_dlg.h"
#include "support/sound_player.h"

// Last: Xlib's macros break the Qt headers above.
#include "qt_on_x11.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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

// Escape and the close box, as real X events from the XTest extension after the window was
// activated the ways a user activates it. Each case starts a fresh window and expects the run to
// end (the dialog finishes, which ends Run()'s loop and with it the program).
class EndOfRunTest : public MainWindowX11 {
  protected:
    struct Frame {
        int left, top, right, titleTop, titleBottom;  // root coordinates of the framed window
    };

    Frame FrameOf(Window w) {
        Window child = 0;
        int x = 0, y = 0;
        XWindowAttributes a{};
        XGetWindowAttributes(x_.display(), w, &a);
        XTranslateCoordinates(x_.display(), w, DefaultRootWindow(x_.display()), 0, 0, &x, &y,
                              &child);
        const auto extents = x_.Longs(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        EXPECT_EQ(extents.size(), 4u);
        const int l = extents.size() == 4 ? int(extents[0]) : 0;
        const int r = extents.size() == 4 ? int(extents[1]) : 0;
        const int t = extents.size() == 4 ? int(extents[2]) : 0;
        return {x - l, y - t, x + a.width + r, y - t, y};
    }

    void Click(int x, int y) {
        Display* d = x_.display();
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XSync(d, False);
        Until([] { return false; }, 100);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    }

    void PressEscape() {
        Display* d = x_.display();
        const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
        XTestFakeKeyEvent(d, escape, True, CurrentTime);
        XTestFakeKeyEvent(d, escape, False, CurrentTime);
        XSync(d, False);
    }

    /// As a taskbar or pager does: _NET_ACTIVE_WINDOW to the root window.
    void ActivateAsTaskbar(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x_.display(), "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // source: a pager
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_.display(), DefaultRootWindow(x_.display()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(x_.display(), False);
    }

    bool IsActive(Window w) {
        const auto active =
            x_.Longs(DefaultRootWindow(x_.display()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.size() == 1 && Window(active[0]) == w;
    }
};

TEST_F(EndOfRunTest, EscapeEndsTheRunAfterTheWindowIsActivatedLikeAUserDoes) {
    enum class How { kTitleBar, kTaskbar, kClickInside };
    for (How how : {How::kTitleBar, How::kTaskbar, How::kClickInside}) {
        SCOPED_TRACE(int(how));
        CBaseTemplateDlg dlg(nullptr, services_);
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.OnInitDialog();
        dlg.Window().show();
        const Window w = FrameId(dlg);
        ASSERT_TRUE(Until([&] {
            return Mapped(w) && x_.Longs(w, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4;
        }));
        Until([] { return false; }, 200);
        const Frame f = FrameOf(w);
        switch (how) {
            case How::kTitleBar:
                // The title's middle, left of the buttons.
                Click(f.left + (f.right - f.left) / 3, (f.titleTop + f.titleBottom) / 2);
                break;
            case How::kTaskbar:
                ActivateAsTaskbar(w);
                break;
            case How::kClickInside:
                // The skin between the board view and the buttons.
                Click(f.left + 120, f.titleBottom + dlg.Window().MenuBarHeight() + 215);
                break;
        }
        ASSERT_TRUE(Until([&] { return IsActive(w); }));
        Until([] { return false; }, 200);
        PressEscape();
        EXPECT_TRUE(Until([&] { return finished.count() == 1; }));
        EXPECT_FALSE(dlg.IsTimerActive(ids::kStatusTimer));
    }
}

TEST_F(EndOfRunTest, ARealClickOnTheCloseBoxEndsTheRun) {
    CBaseTemplateDlg dlg(nullptr, services_);
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.OnInitDialog();
    dlg.Window().show();
    const Window w = FrameId(dlg);
    ASSERT_TRUE(Until(
        [&] { return Mapped(w) && x_.Longs(w, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4; }));
    Until([] { return false; }, 300);
    const Frame f = FrameOf(w);
    // openbox's close button is the rightmost of the title bar, a few pixels from the edge.
    Click(f.right - 12, (f.titleTop + f.titleBottom) / 2);
    EXPECT_TRUE(Until([&] { return finished.count() == 1; }));
    EXPECT_FALSE(Mapped(w));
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
