// The main window's decisions without a toolkit: MainWindowCore drives a shell that records every
// call as one line, so each test reads what a real window would have been told, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/button_rules.h"
#include "app/ids.h"
#include "app/main_window_core.h"
#include "settings/file_bytes.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

namespace fs = std::filesystem;

// Writes a rectangle as left,top,right,bottom, with edges rather than a width and height; the
// expected lines in the tests use the same form.
std::string R(Rect r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Calls that tell the window to do something add a line; calls that only ask, such as OwnWindow,
// ScreenDpi or TrayAvailable, answer without one. The expected lists therefore hold actions alone,
// and an additional question from the core does not break them. A new action added to the shell
// should call Add, or the tests cannot see it.
class RecordingShell final : public MainShell {
  public:
    void SetSlotText(int slot, const std::string& text) override {
        Add("text " + std::to_string(slot) + " " + text);
    }
    // Only the normal face of the set is written, so two sets that share it look the same in the
    // record.
    void SetButtonFaces(int id, const art::FaceSet& faces) override {
        Add("faces " + std::to_string(id) + " " + std::to_string(faces.normal));
    }
    void SetButtonText(int id, const std::string& text) override {
        Add("label " + std::to_string(id) + " " + text);
    }
    void EnableButton(int id, bool enabled) override {
        Add("enable " + std::to_string(id) + " " + std::to_string(enabled));
    }
    void MoveControl(int id, Rect rect) override {
        Add("move " + std::to_string(id) + " " + R(rect));
    }
    void SetBoard(const std::string& board) override { Add("board " + board); }
    // The moves are left out of the line; a test can see that a hint was set, but not which.
    void SetHint(const MoveList&) override { Add("hint"); }
    WindowId OwnWindow() override { return ownWindow; }
    void SetIcons() override { Add("icons"); }
    // The line is added first and the window id changes after it. A core that asked for OwnWindow
    // before this call holds the old id and has to ask again. With windowAfterOnTop at kNoWindow
    // the id stays as it is.
    void SetAlwaysOnTop(bool on) override {
        Add("ontop " + std::to_string(on));
        if (windowAfterOnTop != kNoWindow) {
            ownWindow = windowAfterOnTop;
        }
    }
    void ShowCollapsed(bool collapsed, int rows) override {
        Add("collapsed " + std::to_string(collapsed) + " " + std::to_string(rows));
    }
    Size ScreenDpi() override { return dpi; }
    // The layout numbers expected below belong to this skin size, so changing it means working
    // them out again.
    Size SkinSize() override { return {227, 328}; }
    void ResizeOuterWindow(Size outer) override {
        Add("outer " + std::to_string(outer.width) + "x" + std::to_string(outer.height));
    }
    void HideWindow() override { Add("hide"); }
    void RestoreWindow() override { Add("restore"); }
    void ActivateWindow() override { Add("activate"); }
    void EndRun() override { Add("end"); }
    void SetTimer(int id, int ms) override {
        Add("timer " + std::to_string(id) + " " + std::to_string(ms));
    }
    void KillTimer(int id) override { Add("kill " + std::to_string(id)); }
    bool TrayAvailable() override { return trayAvailable; }
    void AddTrayIcon() override { Add("tray add"); }
    void RemoveTrayIcon() override { Add("tray remove"); }
    void ShowTrayMenu() override { Add("tray menu"); }
    // Reports success every time, unlike OpenLocalPage, whose answer a test can set.
    bool OpenWebPage(const std::string& url) override {
        Add("web " + url);
        return true;
    }
    // The line is added before the answer is given, so a refused page still leaves its "local"
    // line in front of whatever the core does next.
    bool OpenLocalPage(const std::string& path) override {
        Add("local " + path);
        return localPagesOpen;
    }
    void PlaySoundFile(const std::string& path) override { Add("sound " + path); }
    // Each section is put in brackets because names may hold spaces: QUICK BLORP has to read as
    // one section, not two.
    void ConfigureTicker(Rect area, const std::string& address,
                         const std::vector<std::string>& sections) override {
        std::string line = "ticker configure " + R(area) + " " + address;
        for (const std::string& s : sections) {
            line += " [" + s + "]";
        }
        Add(line);
    }
    void StartTicker() override { Add("ticker start"); }
    bool RunOptionsDialog() override {
        Add("options");
        return optionsAccepted;
    }
    void RunAboutBox() override { Add("about"); }
    // The board text stands between two spaces, so an empty board shows up as a double space:
    // window 0 with no board at anchor 0,0 gives "bug hlpmenu 0  0,0".
    void RunBugReport(const char* where, WindowId window, const std::string& board,
                      Point anchor) override {
        Add(std::string("bug ") + where + " " + std::to_string(window) + " " + board + " " +
            std::to_string(anchor.x) + "," + std::to_string(anchor.y));
    }
    void ShowMessage(const std::string& text) override { Add("message " + text); }
    // These last three questions always get a no, so no test here runs with a dialog or menu open
    // or with the pointer on a control.
    bool IsBugReportOpen() override { return false; }
    bool IsControlAt(int, Point) override { return false; }
    bool IsMenuOrDialogOpen() override { return false; }

    // Public because the fixture's dropMove hook writes here too, which puts its lines in order
    // among the shell's own calls.
    void Add(std::string line) { calls.push_back(std::move(line)); }
    /// The calls that start with `prefix`, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test. The match is on plain text, so "timer 10" would find both "timer
            // 104 500" and "timer 108 60000"; give the whole id.
            if (c.rfind(prefix, 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<std::string> calls;
    Size dpi{96, 96};
    bool trayAvailable = true;
    WindowId ownWindow = 0x4400007;
    // As Qt's xcb shell, which replaces a window it made but has not shown yet to change its
    // stacking hint.
    WindowId windowAfterOnTop = kNoWindow;
    bool optionsAccepted = true;
    bool localPagesOpen = true;
};

// Each test builds its core on shell_ and hooks_. The hooks capture the fixture and read its
// members when they are called, so a test can change helpPage_, practicePage_ or controlAsks_
// after the core exists and the next call sees the new value.
class MainWindowCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the directory name, so tests of this fixture do not find each
        // other's settings file.
        dir_ = fs::temp_directory_path() /
               ("zibbo-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        ini_ = (dir_ / "Fenwright.ini").string();
        // Has to come before a core is built, because starting one reads the settings file; the
        // tests then work on a file in their own directory.
        OverrideSettingsFilePath(ini_);
        // The settings are shared by the whole process and some tests change them, so each test
        // begins from the defaults, and TearDown puts them back for whatever runs next.
        Settings() = ProgramSettings{};
        hooks_.pages.portalHost = "portal.test";
        hooks_.pages.featureRequestUrl = "https://maker.test/feature";
        hooks_.pages.forumUrl = "https://maker.test/forum";
        hooks_.pages.makerHomeUrl = "https://maker.test/";
        hooks_.pages.helpFilePath = [this] { return helpPage_; };
        hooks_.pages.practiceTablePath = [this] { return practicePage_; };
        // With no answers left, Ctrl counts as not held. The check is also what keeps Pop from
        // calling front() on an empty vector.
        hooks_.controlHeld = [this] { return controlAsks_.empty() ? false : Pop(); };
        // Goes into the same record as the shell's calls, so a test can require the drop to come
        // before the dialog it belongs to.
        hooks_.dropMove = [this](const char* why) { shell_.Add(std::string("drop ") + why); };
    }
    void TearDown() override {
        OverrideSettingsFilePath("");
        Settings() = ProgramSettings{};
        // With an error code remove_all reports a failure instead of throwing, so a directory that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    bool Pop() {
        const bool held = controlAsks_.front();
        controlAsks_.erase(controlAsks_.begin());
        return held;
    }

    /// A core after its initialisation, with the shell's record cleared.
    std::unique_ptr<MainWindowCore> Started() {
        auto core = std::make_unique<MainWindowCore>(shell_, hooks_);
        core->OnInitDialog();
        shell_.calls.clear();
        return core;
    }

    fs::path dir_;
    std::string ini_;
    RecordingShell shell_;
    MainWindowHooks hooks_;
    // The space and the '#' are there on purpose: the expected "local" line requires the path to
    // reach the shell as it stands, with nothing escaped.
    std::string helpPage_ = "/opt/blorp zibbo/#1/help/index.html";
    std::string practicePage_ = "/opt/blorp zibbo/practice/index.html";
    // The answers to the coming questions about Ctrl, first one in front; each question uses one
    // up.
    std::vector<bool> controlAsks_;
};

TEST_F(MainWindowCoreTest, StartUpRunsItsStepsInOrder) {
    // An ASSERT, since the lists below depend on this file: AlwaysOnTop 0 gives "ontop 0", where
    // the options test, which writes no file, sees "ontop 1", and the sound line carries the path
    // given here.
    ASSERT_TRUE(ReplaceFileAtomically(ini_,
                                      "[GENERAL]\r\nAlwaysOnTop:=0\r\n[SOUND]\r\n"
                                      "PlaySoundOnStart2:=1\r\nSoundFile:=/snd/start.wav\r\n"));
    // Set before the core starts, so that the on-top call during start-up swaps the window id.
    shell_.windowAfterOnTop = 0x4400011;
    MainWindowCore core(shell_, hooks_);
    core.OnInitDialog();
    // Faces first, as the skinned base gives them; the rest in the window's own order.
    std::vector<std::string> calls = shell_.calls;
    // Removes everything before the first "icons". If that line were missing, find would return
    // the end, the list would become empty and the comparison below would fail.
    calls.erase(calls.begin(), std::find(calls.begin(), calls.end(), "icons"));
    // The whole list is compared, so an additional, absent or swapped step fails. The ticker is
    // configured with the same rectangle that control 1010 was just moved to, and timers 104 and
    // 108 are the two that ending the run must stop.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "icons",
                         "move 1009 11,11,217,180",
                         "ontop 0",
                         "sound /snd/start.wav",
                         "text 2 Games: 0   Tokens: 0   Best: 0",
                         "move 1010 152,311,223,325",
                         "move 1004 9,240,109,268",
                         "move 1005 9,274,109,302",
                         "move 1003 117,240,217,268",
                         "move 1006 117,274,217,302",
                         "ticker configure 152,311,223,325 " + std::string(kDefaultTickerAddress) +
                             " [ALL] [QUICK BLORP] [PUZZLE] [POGO]",
                         "ticker start",
                         "timer 104 500",
                         "timer 108 60000",
                     }));
    // Read from the shell's full record, because the copy above has lost the lines that came
    // before "icons".
    EXPECT_EQ(shell_.Starting("faces 1003"), std::vector<std::string>{"faces 1003 150"});
    EXPECT_EQ(shell_.Starting("enable 1004"), std::vector<std::string>{"enable 1004 1"});
    // The locator knows the window that will be shown, not the one replaced for the on-top state.
    EXPECT_EQ(core.Screen().ownWindow, WindowId{0x4400011});
    EXPECT_TRUE(core.IsExpanded());

    // Once only.
    shell_.calls.clear();
    core.OnInitDialog();
    EXPECT_TRUE(shell_.calls.empty());
}

// The {96, 120} case leaves the horizontal value at 96, so the vertical one alone is enough to
// bring the change. The outer width is 233 in all scaled cases and only the height grows: 387,
// 396, 455. The board view goes from 206 by 169 to 220 by 180.
TEST_F(MainWindowCoreTest, DpiRuleMovesTheBoardViewAndSizesTheOuterWindow) {
    struct Case {
        Size dpi;
        const char* outer;  // null: the template size stays
    };
    for (const Case c : {Case{{96, 96}, nullptr}, Case{{96, 120}, "outer 233x387"},
                         Case{{121, 121}, "outer 233x396"}, Case{{145, 145}, "outer 233x455"}}) {
        SCOPED_TRACE(c.dpi.height);
        shell_.calls.clear();
        shell_.dpi = c.dpi;
        MainWindowCore core(shell_, hooks_);
        core.OnInitDialog();
        const auto outer = shell_.Starting("outer");
        const auto board = shell_.Starting("move 1009");
        if (c.outer == nullptr) {
            EXPECT_TRUE(outer.empty());
            EXPECT_EQ(board, std::vector<std::string>{"move 1009 11,11,217,180"});
        } else {
            EXPECT_EQ(outer, std::vector<std::string>{c.outer});
            // Takes the last move of 1009, because only the final place matters and an earlier
            // move to the usual place is allowed.
            EXPECT_EQ(board.back(), "move 1009 8,11,228,191");
        }
        // The news band's place comes from the size before scaling.
        EXPECT_EQ(shell_.Starting("move 1010"),
                  std::vector<std::string>{"move 1010 152,311,223,325"});
    }
}

// The first question decides whether the band is configured, the second whether it starts. The
// {true} case supplies a single answer, so a second question would hear that Ctrl is not held; the
// band must stay off even then, as one that was not configured is not started.
TEST_F(MainWindowCoreTest, TickerFollowsCtrlAtEachOfItsTwoSteps) {
    struct Case {
        std::vector<bool> held;  // the answers to the two asks
        bool configured;
        bool started;
    };
    for (const Case& c : {Case{{false, false}, true, true}, Case{{true}, false, false},
                          Case{{false, true}, true, false}}) {
        shell_.calls.clear();
        // Assigned before the core starts, since both questions come during start-up; this also
        // replaces answers left from the previous case.
        controlAsks_ = c.held;
        MainWindowCore core(shell_, hooks_);
        core.OnInitDialog();
        EXPECT_EQ(core.IsTickerConfigured(), c.configured);
        EXPECT_EQ(core.IsTickerStarted(), c.started);
        EXPECT_EQ(shell_.Starting("ticker configure").size(), c.configured ? 1u : 0u);
        EXPECT_EQ(shell_.Starting("ticker start").size(), c.started ? 1u : 0u);
        // The sections are there also when the band stays off.
        EXPECT_EQ(core.TickerSections(),
                  (std::vector<std::string>{"ALL", "QUICK BLORP", "PUZZLE", "POGO"}));
    }
}

// All rows run on one core, and each compares the complete record. Commands that open a dialog or
// box drop the move first; those that open a page do not. Both options commands must give the same
// calls, with the on-top state applied after the dialog is accepted.
TEST_F(MainWindowCoreTest, CommandTable) {
    auto core = Started();
    struct Case {
        int id;
        std::vector<std::string> calls;
    };
    const std::string help = "local " + helpPage_;
    const Case cases[] = {
        {ids::kRoomTopics, {"web https://portal.test/games/blorp?tab=topics"}},
        {ids::kRoom50Plus, {"web https://portal.test/games/blorp?tab=50"}},
        {ids::kRequestFeature, {"web https://maker.test/feature"}},
        {ids::kWebsite, {"web https://maker.test/forum"}},
        {ids::kInstructions, {help}},
        {ids::kPracticeTable, {"local " + practicePage_}},
        {ids::kAbout, {"drop about box", "about"}},
        {ids::kProgramOptions, {"drop options dialog", "options", "ontop 1"}},
        {ids::kTrayOptions, {"drop options dialog", "options", "ontop 1"}},
        {ids::kBugReport, {"drop bug report", "bug hlpmenu 0  0,0"}},
    };
    for (const Case& c : cases) {
        shell_.calls.clear();
        EXPECT_TRUE(core->OnCommand(c.id)) << c.id;
        EXPECT_EQ(shell_.calls, c.calls) << c.id;
    }
    shell_.calls.clear();
    // An unknown id returns false and touches nothing, which tells the caller that the command was
    // not handled.
    EXPECT_FALSE(core->OnCommand(12345));
    EXPECT_TRUE(shell_.calls.empty());

    // A cancelled options dialog applies nothing.
    shell_.optionsAccepted = false;
    shell_.calls.clear();
    core->OnCommand(ids::kProgramOptions);
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"drop options dialog", "options"}));
}

// The values are written into the core's screen state after start-up, so the report has to read
// them when the command arrives. The window id is recorded in decimal, 44040197 for 0x2a00005, and
// the board is still empty, hence the two spaces.
TEST_F(MainWindowCoreTest, BugReportGetsTheGameOfThatMoment) {
    auto core = Started();
    core->Screen().gameWindow = 0x2a00005;
    core->Screen().anchorX = 40;
    core->Screen().anchorY = 70;
    core->OnCommand(ids::kBugReport);
    EXPECT_EQ(shell_.calls.back(), "bug hlpmenu " + std::to_string(0x2a00005) + "  40,70");
}

// Three different outcomes: an empty help path leads to the maker's home page with no message, an
// empty practice path gives a message that the page is not installed, and a page the shell refuses
// gives a message with its path. With an empty path the shell is not asked for a local page at
// all.
TEST_F(MainWindowCoreTest, ALocalPageThatCannotOpenIsReported) {
    auto core = Started();
    helpPage_.clear();
    core->OnCommand(ids::kInstructions);
    EXPECT_EQ(shell_.calls, std::vector<std::string>{"web https://maker.test/"});

    shell_.calls.clear();
    practicePage_.clear();
    core->OnCommand(ids::kPracticeTable);
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{
                                "drop message box",
                                "message The practice table page is not installed.",
                            }));

    shell_.calls.clear();
    practicePage_ = "/opt/p/index.html";
    shell_.localPagesOpen = false;
    core->OnCommand(ids::kPracticeTable);
    // Only the last line is compared, because the refused attempt has left its own "local" line
    // before it.
    EXPECT_EQ(shell_.calls.back(),
              "message The practice table page could not be opened: /opt/p/index.html");
}

// The two inputs meet in one place only: Show Hint needs the window expanded and autoplay off.
// Play Hint and the autoplay face (150 or 153) depend on autoplay alone, and the collapse face
// (138 or 141) on expansion alone.
TEST_F(MainWindowCoreTest, ButtonStatesFollowAutoPlayAndExpansion) {
    struct Case {
        bool autoPlay;
        bool expanded;
        int autoPlayFace;
        bool showHint;
        bool playHint;
        int collapseFace;
    };
    for (const Case& c :
         {Case{false, true, 150, true, true, 138}, Case{true, true, 153, false, false, 138},
          Case{false, false, 150, false, true, 141}, Case{true, false, 153, false, false, 141}}) {
        const MainButtonStates s = ButtonStatesFor(c.autoPlay, c.expanded);
        EXPECT_EQ(s.autoPlayFaces.normal, c.autoPlayFace);
        EXPECT_EQ(s.showHintEnabled, c.showHint);
        EXPECT_EQ(s.playHintEnabled, c.playHint);
        EXPECT_EQ(s.collapseFaces.normal, c.collapseFace);
    }
}

// Collapsing moves all four buttons up by the 232 rows that the shell is told about: 1003 goes
// from top 240 to 8, and 1005 from 274 to 42. The left and right edges stay. Expanding has to
// bring back the start-up places exactly.
TEST_F(MainWindowCoreTest, CollapseAndExpandMoveTheButtonsAndKeepShowHintsRule) {
    auto core = Started();
    core->OnCommand(ids::kCollapseButton);
    EXPECT_FALSE(core->IsExpanded());
    EXPECT_EQ(shell_.Starting("move"), (std::vector<std::string>{
                                           "move 1003 117,8,217,36",
                                           "move 1004 9,8,109,36",
                                           "move 1005 9,42,109,70",
                                           "move 1006 117,42,217,70",
                                       }));
    EXPECT_EQ(shell_.Starting("collapsed"), std::vector<std::string>{"collapsed 1 232"});
    EXPECT_EQ(shell_.Starting("enable 1004"), std::vector<std::string>{"enable 1004 0"});
    EXPECT_EQ(shell_.Starting("faces 1006"), std::vector<std::string>{"faces 1006 141"});
    EXPECT_EQ(shell_.Starting("label 1006"), std::vector<std::string>{"label 1006 Expand"});

    // Expanded again: Show Hint comes back, unless autoplay runs.
    shell_.calls.clear();
    core->OnCommand(ids::kCollapseButton);
    EXPECT_TRUE(core->IsExpanded());
    EXPECT_EQ(shell_.Starting("move 1003"), std::vector<std::string>{"move 1003 117,240,217,268"});
    // The row count is the same in both directions; the flag before it says whether the rows go or
    // come back.
    EXPECT_EQ(shell_.Starting("collapsed"), std::vector<std::string>{"collapsed 0 232"});
    EXPECT_EQ(shell_.Starting("enable 1004"), std::vector<std::string>{"enable 1004 1"});
    EXPECT_EQ(shell_.Starting("label 1006"), std::vector<std::string>{"label 1006 Collapse"});
    // The autoplay half of the rule is checked on the function itself, as autoplay does not run in
    // this test.
    EXPECT_FALSE(ButtonStatesFor(true, true).showHintEnabled);
}

TEST_F(MainWindowCoreTest, MinimiseHidesIntoTheTrayOnlyWithTheSettingAndATray) {
    struct Case {
        bool setting;
        bool tray;
        bool armed;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto core = Started();
        // Set after the start, because starting a core reads the settings and could replace a
        // value given earlier.
        Settings().MinimizeToTray = c.setting;
        shell_.trayAvailable = c.tray;
        // Minimising only arms timer 103. Hiding the window and adding the icon wait until that
        // timer fires, as the next test shows.
        core->OnMinimised();
        EXPECT_EQ(shell_.calls,
                  c.armed ? std::vector<std::string>{"timer 103 100"} : std::vector<std::string>{});
    }
}

TEST_F(MainWindowCoreTest, TrayStepAndTrayEvents) {
    auto core = Started();
    // Calls the timer step directly, without a wait. The timer is stopped first, so the step runs
    // once for each minimising.
    core->OnTimer(ids::kTrayTimer);
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"kill 103", "hide", "tray add"}));
    EXPECT_TRUE(core->IsTrayIconShown());

    struct Case {
        int icon;
        TrayEvent event;
        std::vector<std::string> calls;
    };
    // The rows share one core whose icon is showing, so their order matters: the double click that
    // restores the window removes the icon and has to stay last. The same event from another icon
    // id does nothing.
    const Case cases[] = {
        {kTrayIconId, TrayEvent::kLeftClick, {}},
        {kTrayIconId + 1, TrayEvent::kLeftDoubleClick, {}},
        {kTrayIconId, TrayEvent::kContextMenu, {"tray menu"}},
        {kTrayIconId, TrayEvent::kRightButtonDown, {"tray menu"}},
        {kTrayIconId, TrayEvent::kLeftDoubleClick, {"restore", "tray remove", "activate"}},
    };
    for (const Case& c : cases) {
        shell_.calls.clear();
        core->OnTrayEvent(c.icon, c.event);
        EXPECT_EQ(shell_.calls, c.calls) << int(c.event);
    }
    EXPECT_FALSE(core->IsTrayIconShown());

    // The tray menu's Restore does the same without taking the focus.
    core->OnTimer(ids::kTrayTimer);
    shell_.calls.clear();
    core->OnCommand(ids::kTrayRestore);
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"restore", "tray remove"}));
}

// Each way of ending starts from a fresh core with its tray icon shown, and all three must give
// the same calls: the icon goes first, then the two timers set at start-up, and the end of the run
// comes last.
TEST_F(MainWindowCoreTest, EscapeCloseBoxAndExitEndTheRunOnce) {
    for (const auto& end : std::vector<std::function<void(MainWindowCore&)>>{
             [](MainWindowCore& c) { c.OnEscape(); }, [](MainWindowCore& c) { c.OnClose(); },
             [](MainWindowCore& c) { c.OnCommand(ids::kAppExit); }}) {
        auto core = Started();
        // Hidden in the tray: the icon goes too.
        core->OnTimer(ids::kTrayTimer);
        shell_.calls.clear();
        end(*core);
        EXPECT_EQ(shell_.calls,
                  (std::vector<std::string>{"tray remove", "kill 104", "kill 108", "end"}));
        EXPECT_TRUE(core->HasEnded());
        shell_.calls.clear();
        // Repeats the end in two ways and lets a timer fire late, as can happen when an event was
        // already waiting; HasEnded stays true and the record must stay empty.
        core->OnClose();
        core->OnEscape();
        core->OnTimer(ids::kStatusTimer);
        EXPECT_TRUE(shell_.calls.empty()) << "a second end or a late timer does nothing";
    }
}

}  // namespace
}  // namespace zibbo
