// The main window on Qt's offscreen platform: layout, DPI scaling, expand and collapse, the
// commands, minimising to the tray, the start-up sound and the news band's Ctrl rule.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include "app/controller/play_controller.h"
#include "app/ids.h"
#include "platform/fake/fake_desktop.h"
#include "qt_app_environment.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "shell/qt/app/base_template_dlg.h"
#include "support/program_info.h"
#include "support/sound_player.h"
#include "support/url_opener.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

QRect Q(int x, int y, int w, int h) {
    return QRect(x, y, w, h);
}

// Gives the window a settings file in a temporary directory and replaces its services with
// recorders and switches. A test sets the switches and the file first, then calls Make(), and
// afterwards reads what the window asked of its services.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath(QStringLiteral("Fenwright.ini")).toStdString();
        OverrideSettingsFilePath(ini_);
        Settings() = ProgramSettings{};
        services_.urls = &urls_;
        // The build tree lays out the shipped files beside its blorp-zibbo as an install does.
        services_.programDirectory = ZIBBO_BINARY_DIR "/app";
        services_.sound = &sound_;
        // These services capture `this` and read the member at each call, so a test changes the
        // answer by setting the member, without building the services again.
        services_.screenDpi = [this] { return dpi_; };
        services_.controlHeld = [this] { return controlHeld_; };
        services_.trayAvailable = [this] { return trayAvailable_; };
        services_.runAbout = [this] { ++aboutRuns_; };
        services_.runOptions = [this] {
            // Stands in for the modal dialog: it counts the run and returns at once, with
            // optionsAccepted_ playing the part of OK or Cancel.
            ++optionsRuns_;
            return optionsAccepted_;
        };
        services_.configureTicker = [this](QWidget* parent, const QRect& area) {
            tickerCalls_.push_back("configure");
            tickerParent_ = parent;
            tickerArea_ = area;
        };
        services_.startTicker = [this] { tickerCalls_.push_back("start"); };
        services_.bugReport = [this](const char* where, WindowId window, const GameFacts&) {
            bugReports_.emplace_back(where, window);
        };
    }
    void TearDown() override { OverrideSettingsFilePath(""); }

    // Replaces the whole settings file. The text reaches Settings() with the next Make(), so a
    // window that already exists does not see it.
    void WriteSettings(const std::string& text) { ASSERT_TRUE(ReplaceFileAtomically(ini_, text)); }

    // Builds the dialog and runs its initialisation by hand, as no modal loop does it here. The
    // window is not shown, so tests that minimise or close it call show() first.
    std::unique_ptr<CBaseTemplateDlg> Make() {
        auto dlg = std::make_unique<CBaseTemplateDlg>(nullptr, services_);
        dlg->OnInitDialog();
        return dlg;
    }

    QTemporaryDir dir_;
    std::string ini_;
    RecordingUrlOpener urls_;
    RecordingSoundPlayer sound_;
    MainWindowServices services_;
    std::pair<int, int> dpi_{96, 96};
    bool controlHeld_ = false;
    bool trayAvailable_ = true;
    int aboutRuns_ = 0;
    int optionsRuns_ = 0;
    bool optionsAccepted_ = true;
    std::vector<std::string> tickerCalls_;
    QWidget* tickerParent_ = nullptr;
    QRect tickerArea_;
    std::vector<std::pair<std::string, WindowId>> bugReports_;
};

TEST_F(MainWindowTest, TemplateLayoutAt96Dpi) {
    auto dlg = Make();
    EXPECT_EQ(dlg->size(), QSize(227, 328));
    // The dialog is the client area; the outer window adds only the menu bar's height to it. That
    // height depends on the platform's style, so it is asked for and not written as a number.
    EXPECT_EQ(dlg->Window().size(), QSize(227, 328 + dlg->Window().MenuBarHeight()));
    EXPECT_EQ(dlg->Window().windowTitle(), "Blorp Zibbo 2.4 - Pogo Version");
    EXPECT_FALSE(dlg->Window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dlg->Window().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(dlg->Display().geometry(), Q(11, 11, 206, 169));
    EXPECT_EQ(dlg->Button(ids::kShowHintButton)->geometry(), Q(9, 240, 100, 28));
    EXPECT_EQ(dlg->Button(ids::kPlayHintButton)->geometry(), Q(9, 274, 100, 28));
    EXPECT_EQ(dlg->Button(ids::kAutoPlayButton)->geometry(), Q(117, 240, 100, 28));
    EXPECT_EQ(dlg->Button(ids::kCollapseButton)->geometry(), Q(117, 274, 100, 28));
    EXPECT_EQ(dlg->TickerArea()->geometry(), Q(152, 311, 71, 14));
    EXPECT_TRUE(dlg->TickerArea()->isHidden());
    EXPECT_EQ(dlg->SkinText(2), "Games: 0   Tokens: 0   Best: 0");
    // The text slots sit at the bottom of the skin before the window was ever shown.
    EXPECT_EQ(dlg->TextRect(0), QRect(9, 309, 143, 17));
    EXPECT_EQ(dlg->TextRect(2), QRect(8, 198, 216, 15));
    // The play cycle's two timers run from the start.
    EXPECT_EQ(dlg->TimerInterval(ids::kStatusTimer), 500);
    EXPECT_EQ(dlg->TimerInterval(ids::kShowClockTimer), 60000);
    EXPECT_FALSE(dlg->IsTimerActive(ids::kTrayTimer));
    EXPECT_TRUE(dlg->Controller().playReady);
    EXPECT_TRUE(dlg->Controller().hintReady);
    EXPECT_FALSE(dlg->Controller().showClock);
    // Always on top by default.
    EXPECT_TRUE(dlg->Window().IsAlwaysOnTop());
}

TEST_F(MainWindowTest, MenusCarryTheCommandsInOrder) {
    auto dlg = Make();
    std::vector<std::string> seen;
    // Each menu becomes one line: its title, then the command id that each item carries as its
    // data, with a dash for a separator. Comparing the lines pins the order as well as the ids, so
    // a moved item fails too.
    for (QAction* menu : dlg->Window().MenuBar()->actions()) {
        std::string line = menu->text().toStdString() + ":";
        for (QAction* item : menu->menu()->actions()) {
            line += item->isSeparator() ? std::string(" -")
                                        : " " + item->data().toString().toStdString();
        }
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Options: 32771 - 32772",
                        "Rooms: 32778 32779 32782 32783 32784 32785",
                        "Help: 32774 - 32775 32781 32786 - 32777",
                    }));
    std::string tray;
    // The tray menu is compared by its texts instead of its ids.
    for (QAction* item : dlg->TrayMenu()->actions()) {
        tray += item->isSeparator() ? std::string("- ") : item->text().toStdString() + " ";
    }
    EXPECT_EQ(tray, "Restore - Options - Exit ");
}

TEST_F(MainWindowTest, DpiScalingOfTheOuterWindow) {
    struct Case {
        std::pair<int, int> dpi;
        QSize outer;
        QRect boardView;
    };
    // The cases sit on both sides of each step: 120 still gives a height of 387 and 121 gives 396,
    // 144 still gives 396 and 145 gives 455. In the 96 x 120 case the second value alone is enough
    // to leave the unscaled layout. A default QSize is invalid and marks the case where no outer
    // size is imposed.
    const Case cases[] = {
        {{96, 96}, QSize(), Q(11, 11, 206, 169)},
        {{96, 120}, QSize(233, 387), Q(8, 11, 220, 180)},
        {{120, 120}, QSize(233, 387), Q(8, 11, 220, 180)},
        {{121, 121}, QSize(233, 396), Q(8, 11, 220, 180)},
        {{144, 144}, QSize(233, 396), Q(8, 11, 220, 180)},
        {{145, 145}, QSize(233, 455), Q(8, 11, 220, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpi.first << " x " << c.dpi.second);
        dpi_ = c.dpi;
        // The DPI is set before the window is made, so each case gets a fresh window laid out for
        // its own value.
        auto dlg = Make();
        const int menu = dlg->Window().MenuBarHeight();
        if (c.outer.isValid()) {
            // The outer size is the frame's (the offscreen platform draws a thin one): the frame
            // comes off, the menu bar and the client take the rest.
            const QSize frame = dlg->Window().frameGeometry().size() - dlg->Window().size();
            EXPECT_EQ(dlg->Window().frameGeometry().size(), c.outer);
            // For example, with no frame and a menu bar 22 pixels high, an outer size of 233 x 387
            // leaves a client of 233 x 365.
            EXPECT_EQ(dlg->size(), c.outer - frame - QSize(0, menu));
        } else {
            EXPECT_EQ(dlg->size(), QSize(227, 328));
        }
        EXPECT_EQ(dlg->Display().geometry(), c.boardView);
        // The news band's place comes from the size before scaling.
        EXPECT_EQ(dlg->TickerArea()->geometry(), Q(152, 311, 71, 14));
    }
}

TEST_F(MainWindowTest, CollapseThenExpandRestoresThePixels) {
    for (const auto& dpi : {std::pair{96, 96}, std::pair{144, 144}}) {
        dpi_ = dpi;
        auto dlg = Make();
        // The rectangles are taken before collapsing, because the buttons have to come back to
        // exactly these pixels and not merely to the template's places, which differ under
        // scaling.
        std::map<int, QRect> before;
        for (int id : {1003, 1004, 1005, 1006}) {
            before[id] = dlg->Button(id)->geometry();
        }
        const QSize window = dlg->Window().size();

        dlg->OnCommand(ids::kCollapseButton);
        EXPECT_FALSE(dlg->IsExpanded());
        // The offset is the same 232 pixels at both DPI values. At 96 DPI the Show Hint button
        // moves from y 240 to y 8, and the window becomes shorter by the same amount.
        EXPECT_EQ(dlg->CollapsedOffset(), 232);
        EXPECT_TRUE(dlg->Display().isHidden());
        EXPECT_EQ(dlg->Window().size(), window - QSize(0, 232));
        EXPECT_EQ(dlg->Button(1003)->geometry(), before[1003].translated(0, -232));
        EXPECT_FALSE(dlg->ShowHintButton().isEnabled());
        EXPECT_EQ(dlg->CollapseButton().text(), "Expand");
        EXPECT_EQ(dlg->CollapseButton().Faces().normal, art::kExpandFaces.normal);
        // The news band's area does not move with the buttons: it keeps its place in both states.
        EXPECT_EQ(dlg->TickerArea()->geometry(), Q(152, 311, 71, 14));

        // The same command expands again. Size, button places, caption and faces all have to
        // return, since a leftover from the collapsed state would add up with each further round.
        dlg->OnCommand(ids::kCollapseButton);
        EXPECT_TRUE(dlg->IsExpanded());
        EXPECT_FALSE(dlg->Display().isHidden());
        EXPECT_EQ(dlg->Window().size(), window);
        for (int id : {1003, 1004, 1005, 1006}) {
            EXPECT_EQ(dlg->Button(id)->geometry(), before[id]) << id;
        }
        EXPECT_TRUE(dlg->ShowHintButton().isEnabled());
        EXPECT_EQ(dlg->CollapseButton().text(), "Collapse");
        EXPECT_EQ(dlg->CollapseButton().Faces().normal, art::kCollapseFaces.normal);
    }
}

// Show Hint depends on two states at once, collapsed and autoplay, and is enabled only when
// neither holds. The test goes through the changes in an order where one state ends while the
// other still lasts.
TEST_F(MainWindowTest, ShowHintAfterExpandFollowsAutoPlay) {
    FakeDesktop desk{{1920, 1080}};
    InstallBackend(&desk);
    Image picture;
    ASSERT_TRUE(ReadImageFile(
        std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/practice-play-seed7.png", picture));
    const WindowId game =
        desk.AddWindow("Practice table - Chromium", "Chromium", {0, 0, 1600, 1000});
    desk.Paint(game, {0, 0}, picture);
    desk.Activate(game);
    auto dlg = Make();
    dlg->OnCommand(ids::kCollapseButton);
    // AutoPlay finds the game within one cycle of the locator's search regions.
    for (int i = 0; i < 7 && !dlg->Controller().AutoPlayOn(); ++i) {
        dlg->Controller().ToggleAutoPlay();
    }
    ASSERT_TRUE(dlg->Controller().AutoPlayOn());
    // This expands the window while autoplay runs: leaving the collapsed state alone must not
    // enable the button.
    dlg->OnCommand(ids::kCollapseButton);
    EXPECT_FALSE(dlg->ShowHintButton().isEnabled());
    // Autoplay stopping while collapsed enables Play Hint but not Show Hint.
    dlg->OnCommand(ids::kCollapseButton);
    dlg->Controller().ToggleAutoPlay();
    EXPECT_TRUE(dlg->PlayHintButton().isEnabled());
    EXPECT_FALSE(dlg->ShowHintButton().isEnabled());
    dlg->OnCommand(ids::kCollapseButton);
    EXPECT_TRUE(dlg->ShowHintButton().isEnabled());
    // The dialog is destroyed by hand, before the backend is removed and before `desk` goes out of
    // scope.
    dlg.reset();
    InstallBackend(nullptr);
}

TEST_F(MainWindowTest, MinimiseWithoutTheTraySettingStaysOnTheTaskbar) {
    auto dlg = Make();
    dlg->Window().show();
    // MinimizeToTray is off by default and no settings file was written, so minimising must start
    // neither the timer nor the tray icon.
    dlg->Window().showMinimized();
    EXPECT_FALSE(dlg->IsTimerActive(ids::kTrayTimer));
    EXPECT_FALSE(dlg->IsTrayIconShown());
}

TEST_F(MainWindowTest, MinimiseToTrayHidesAfterTimer103AndRestores) {
    WriteSettings("[GENERAL]\r\nMinimizeToTray:=1\r\n");
    auto dlg = Make();
    ASSERT_TRUE(Settings().MinimizeToTray);
    dlg->Window().show();
    dlg->Window().showMinimized();
    // Minimising only starts a 100 ms timer; hiding the window and showing the icon happen when it
    // ticks. The test calls OnTimer itself, so it need not wait for the event loop.
    EXPECT_EQ(dlg->TimerInterval(ids::kTrayTimer), 100);
    EXPECT_FALSE(dlg->IsTrayIconShown());
    dlg->OnTimer(ids::kTrayTimer);
    EXPECT_FALSE(dlg->IsTimerActive(ids::kTrayTimer));
    EXPECT_TRUE(dlg->Window().isHidden());
    EXPECT_TRUE(dlg->IsTrayIconShown());

    // A single left click does nothing; a double click restores and removes the icon.
    dlg->OnTrayEvent(1, TrayEvent::kLeftClick);
    // The first argument is the icon's id. The window's own icon answers to 1, so a double click
    // reported for icon 2 must be ignored.
    dlg->OnTrayEvent(2, TrayEvent::kLeftDoubleClick);
    EXPECT_TRUE(dlg->Window().isHidden());
    dlg->OnTrayEvent(1, TrayEvent::kLeftDoubleClick);
    EXPECT_FALSE(dlg->Window().isHidden());
    EXPECT_FALSE(dlg->IsTrayIconShown());
}

TEST_F(MainWindowTest, WithoutATrayMinimisingNeverHidesTheWindow) {
    WriteSettings("[GENERAL]\r\nMinimizeToTray:=1\r\n");
    trayAvailable_ = false;
    auto dlg = Make();
    dlg->Window().show();
    dlg->Window().showMinimized();
    // The setting is on, but without a tray a hidden window would have no icon to bring it back.
    // The timer must therefore not start at all.
    EXPECT_FALSE(dlg->IsTimerActive(ids::kTrayTimer));
    EXPECT_FALSE(dlg->Window().isHidden());
}

TEST_F(MainWindowTest, ExitFromTheTrayWhileHiddenEndsTheRun) {
    WriteSettings("[GENERAL]\r\nMinimizeToTray:=1\r\n");
    auto dlg = Make();
    // QDialog emits finished when it is closed with a result. A count of exactly one shows that
    // the run ended and that hiding to the tray had not ended it already.
    QSignalSpy finished(dlg.get(), &QDialog::finished);
    dlg->Window().show();
    dlg->Window().showMinimized();
    dlg->OnTimer(ids::kTrayTimer);
    ASSERT_TRUE(dlg->IsTrayIconShown());
    dlg->OnCommand(ids::kAppExit);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dlg->IsTrayIconShown());
    EXPECT_FALSE(dlg->IsTimerActive(ids::kStatusTimer));
}

// Each way out gets its own window, because a dialog that has finished cannot show a second
// ending.
TEST_F(MainWindowTest, EscapeAndTheCloseBoxEndTheRun) {
    {
        auto dlg = Make();
        QSignalSpy finished(dlg.get(), &QDialog::finished);
        dlg->Window().show();
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(dlg->Window().isHidden());
    }
    {
        auto dlg = Make();
        QSignalSpy finished(dlg.get(), &QDialog::finished);
        dlg->Window().show();
        dlg->Window().close();
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(MainWindowTest, CommandsOpenTheirPages) {
    auto dlg = Make();
    for (int id : {ids::kRoomTopics, ids::kRoom50Plus, ids::kRequestFeature, ids::kWebsite,
                   ids::kInstructions, ids::kPracticeTable}) {
        EXPECT_TRUE(dlg->OnCommand(id)) << id;
    }
    // Six commands ran: four go to the URL opener as web addresses, in the order of the list
    // above, and the last two open local files instead.
    ASSERT_EQ(urls_.opened.size(), 4u);
    // The build's portal host (ZIBBO_PORTAL_HOST), whatever it is set to.
    const std::string portal = "https://" + std::string(PortalHost());
    EXPECT_EQ(urls_.opened[0], portal + "/games/blorp?tab=topics");
    EXPECT_EQ(urls_.opened[1], portal + "/games/blorp?tab=50");
    EXPECT_EQ(urls_.opened[2].rfind("https://", 0), 0u);
    EXPECT_EQ(urls_.opened[3].rfind("https://", 0), 0u);
    // The pages are expected in the share directory beside the program directory, not inside it.
    EXPECT_EQ(urls_.openedFiles, (std::vector<std::string>{
                                     ZIBBO_BINARY_DIR "/share/blorp-zibbo/help/index.html",
                                     ZIBBO_BINARY_DIR "/share/blorp-zibbo/practice/index.html"}));
    dlg->OnCommand(ids::kAbout);
    EXPECT_EQ(aboutRuns_, 1);
    // An id that no command uses is reported as not handled.
    EXPECT_FALSE(dlg->OnCommand(12345));
}

TEST_F(MainWindowTest, BugReportGetsTheGameWindowOfThatMoment) {
    auto dlg = Make();
    dlg->OnCommand(ids::kBugReport);
    // The first report is made before a game window is known and carries kNoWindow. Setting the
    // handle between the two calls shows that it is read when the command runs, not kept from
    // start-up.
    dlg->Screen().gameWindow = 0x2a00005;
    dlg->OnCommand(ids::kBugReport);
    ASSERT_EQ(bugReports_.size(), 2u);
    EXPECT_EQ(bugReports_[0], std::pair(std::string("hlpmenu"), kNoWindow));
    EXPECT_EQ(bugReports_[1], std::pair(std::string("hlpmenu"), WindowId{0x2a00005}));
}

TEST_F(MainWindowTest, StartUpSoundOnlyWithAFile) {
    WriteSettings("[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=\r\n");
    // The returned window is destroyed at the end of the statement, so a sound has to be played
    // during initialisation to be recorded. The recorder is shared by all three runs, so the final
    // count of one also covers the first two.
    Make();
    EXPECT_TRUE(sound_.played.empty());
    WriteSettings("[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=a.wav\r\n");
    Make();
    EXPECT_TRUE(sound_.played.empty());
    WriteSettings("[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=sounds\\start.wav\r\n");
    Make();
    ASSERT_EQ(sound_.played.size(), 1u);
    // The file names the sound with a backslash; the path that is played has a forward slash and
    // starts at the program directory.
    EXPECT_EQ(sound_.played[0], ResolveProgramPath(GetProgramDirectory(), "sounds/start.wav"));
}

TEST_F(MainWindowTest, CtrlHeldAtStartKeepsTheNewsBandOff) {
    controlHeld_ = true;
    auto dlg = Make();
    // The section list is filled in even with Ctrl held; only configuring and starting the band
    // are left out.
    EXPECT_EQ(dlg->Core().TickerSections(),
              (std::vector<std::string>{"ALL", "QUICK BLORP", "PUZZLE", "POGO"}));
    EXPECT_FALSE(dlg->IsTickerConfigured());
    EXPECT_FALSE(dlg->IsTickerStarted());
    EXPECT_TRUE(tickerCalls_.empty());
    controlHeld_ = false;
    auto other = Make();
    EXPECT_TRUE(other->IsTickerConfigured());
    EXPECT_TRUE(other->IsTickerStarted());
    // The order matters: the band is given its parent and its area before it is started.
    EXPECT_EQ(tickerCalls_, (std::vector<std::string>{"configure", "start"}));
    EXPECT_EQ(tickerParent_, other.get());
    EXPECT_EQ(tickerArea_, Q(152, 311, 71, 14));
}

TEST_F(MainWindowTest, BothOptionsCommandsRunTheDialogAndReapplyAlwaysOnTop) {
    auto dlg = Make();
    dlg->Window().show();
    ASSERT_TRUE(dlg->Window().IsAlwaysOnTop());
    // The replaced dialog changes nothing itself, so the test puts the new value in the record.
    // What remains to be seen is whether the window applies it, which it does only when the dialog
    // was accepted.
    Settings().AlwaysOnTop = false;
    optionsAccepted_ = false;
    dlg->OnCommand(ids::kProgramOptions);
    EXPECT_TRUE(dlg->Window().IsAlwaysOnTop());  // cancelled: nothing applied
    optionsAccepted_ = true;
    dlg->OnCommand(ids::kTrayOptions);
    EXPECT_FALSE(dlg->Window().IsAlwaysOnTop());
    // Qt hides a visible window when its window flags change, so applying the setting has to leave
    // it shown again.
    EXPECT_TRUE(dlg->Window().isVisible());
    EXPECT_EQ(optionsRuns_, 2);
}

TEST_F(MainWindowTest, AlwaysOnTopFollowsTheSetting) {
    WriteSettings("[GENERAL]\r\nAlwaysOnTop:=0\r\n");
    auto dlg = Make();
    EXPECT_FALSE(dlg->Window().IsAlwaysOnTop());
    WriteSettings("[GENERAL]\r\nAlwaysOnTop:=1\r\n");
    Settings().AlwaysOnTop = true;
    dlg->Window().show();
    dlg->ApplyAlwaysOnTop();
    EXPECT_TRUE(dlg->Window().IsAlwaysOnTop());
    EXPECT_TRUE(dlg->Window().isVisible());
}

}  // namespace
}  // namespace zibbo
