#include "app/main_window_core.h"

#include <cstdio>

#include "app/button_rules.h"
#include "app/ids.h"
#include "app/rooms.h"
#include "app/window_layout.h"
#include "platform/platform.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "settings/startup_sound.h"
#include "ticker/ticker_text.h"

namespace zibbo {

// The play controller's view of the window: its timers and what it shows go through the core,
// which keeps track of them and passes them on to the shell.
class MainWindowCore::Timers final : public PlayTimers {
  public:
    explicit Timers(MainWindowCore& core) : core_(core) {}
    void SetTimer(int id, uint32_t ms) override { core_.SetTimer(id, int(ms)); }
    void KillTimer(int id) override { core_.KillTimer(id); }

  private:
    MainWindowCore& core_;
};

class MainWindowCore::View final : public PlayWindow {
  public:
    explicit View(MainWindowCore& core) : core_(core) {}
    void SetSkinText(int slot, const std::string& text) override {
        core_.shell_.SetSlotText(slot, text);
    }
    void UpdateAutoPlayButtons(bool) override { core_.ApplyButtonStates(); }
    void SetBoard(const std::string& board) override {
        core_.lastBoard_ = board;
        core_.shell_.SetBoard(board);
    }
    void SetHint(const MoveList& moves) override { core_.shell_.SetHint(moves); }
    bool IsBugReportOpen() override { return core_.shell_.IsBugReportOpen(); }
    bool IsAutoPlayButtonAt(Point screen) override {
        return core_.shell_.IsControlAt(ids::kAutoPlayButton, screen);
    }
    bool IsMenuOrDialogOpen() override { return core_.shell_.IsMenuOrDialogOpen(); }

  private:
    MainWindowCore& core_;
};

struct MainWindowCore::Play {
    Play(MainWindowCore& core)
        : timers(core),
          view(core),
          controller(core.screen_, core.engine_, timers, view, dateTime) {}
    Timers timers;
    View view;
    SystemDateTime dateTime;
    PlayController controller;
};

MainWindowCore::MainWindowCore(MainShell& shell, MainWindowHooks hooks)
    : shell_(shell), hooks_(std::move(hooks)) {
    play_ = std::make_unique<Play>(*this);
}

MainWindowCore::~MainWindowCore() = default;

PlayController& MainWindowCore::Controller() {
    return play_->controller;
}

void MainWindowCore::OnInitDialog() {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    expanded_ = true;
    // 1. The skinned base's first faces and enabled states.
    ApplyButtonStates();
    // 2. Big and small icon.
    shell_.SetIcons();
    // 3. The locator never takes this window for the game.
    screen_.ownWindow = shell_.OwnWindow();
    // 4. The board view sits on control 1009.
    shell_.MoveControl(ids::kBoardView, kTemplateBoardViewRect);
    // 5. The options dialog's small icons come from the same pictures when it opens.
    // 6. Settings.
    LoadSettings();
    // 7. On top of other windows, or not. A shell may have to make a new native window for
    // that before the window is first shown, so the locator takes the window's id again.
    ApplyAlwaysOnTop();
    screen_.ownWindow = shell_.OwnWindow();
    // 8. The start-up sound, without waiting for it.
    if (const auto sound = StartupSound(Settings())) {
        shell_.PlaySoundFile(*sound);
    }
    // 9. The play controller's start state.
    play_->controller.SetLogSink([this](const std::string& line) { Log(line); });
    play_->controller.SetNoGameHint(hooks_.noGameHint);
    // 10. The counter line.
    shell_.SetSlotText(kCounterSlot, kStartCounterLine);
    // 11. The tray icon is shown only while the window hides in the tray.
    // 12. The news band's place, from the client size before any DPI scaling.
    shell_.MoveControl(ids::kTickerArea, TickerAreaRect(kTemplateClientSize));
    // 13. The buttons.
    for (int id :
         {ids::kShowHintButton, ids::kPlayHintButton, ids::kAutoPlayButton, ids::kCollapseButton}) {
        shell_.MoveControl(id, InitialButtonRect(id));
    }
    // 14. Screen DPI.
    ApplyDpiScaling();
    // 15-17. The news band, unless Ctrl is held.
    ConfigureTicker();
    StartTicker();
    // 18. The play controller's timers.
    play_->controller.Start();
    char line[96];
    std::snprintf(line, sizeof line, "started; window 0x%llx, screen DPI %d",
                  static_cast<unsigned long long>(screen_.ownWindow), dpi_);
    Log(line);
}

void MainWindowCore::ApplyAlwaysOnTop() {
    shell_.SetAlwaysOnTop(Settings().AlwaysOnTop);
}

void MainWindowCore::ApplyDpiScaling() {
    const Size dpi = shell_.ScreenDpi();
    dpi_ = DpiValue(dpi.width, dpi.height);
    if (dpi_ <= 96) {
        return;
    }
    shell_.MoveControl(ids::kBoardView, kScaledBoardViewRect);
    if (const auto outer = ScaledWindowSize(dpi_, shell_.SkinSize())) {
        shell_.ResizeOuterWindow(*outer);
    }
}

void MainWindowCore::ConfigureTicker() {
    // 15. The sections are filled also when the band stays off.
    tickerSections_.assign(kMainWindowTickerSections.begin(), kMainWindowTickerSections.end());
    // 16. Ctrl held at start keeps the band off for the whole run.
    if (ControlHeld()) {
        return;
    }
    tickerConfigured_ = true;
    shell_.ConfigureTicker(TickerAreaRect(kTemplateClientSize), Settings().TickerAddress,
                           tickerSections_);
}

void MainWindowCore::StartTicker() {
    // 17. Asked again: Ctrl pressed between the two steps also keeps the band off.
    if (!tickerConfigured_ || ControlHeld()) {
        return;
    }
    tickerStarted_ = true;
    shell_.StartTicker();
}

bool MainWindowCore::OnCommand(int id) {
    if (const Room* room = RoomForCommand(id)) {
        shell_.OpenWebPage(RoomUrl(hooks_.pages.portalHost, *room));
        return true;
    }
    switch (id) {
        case ids::kProgramOptions:
        case ids::kTrayOptions:
            BeforeModal("options dialog");
            // After OK the record holds what the file now says: the window goes on top of other
            // windows or no more. Nothing else needs applying: every other setting is read where
            // it is used.
            if (shell_.RunOptionsDialog()) {
                ApplyAlwaysOnTop();
            }
            return true;
        case ids::kRequestFeature:
            shell_.OpenWebPage(hooks_.pages.featureRequestUrl);
            return true;
        case ids::kAbout:
            BeforeModal("about box");
            shell_.RunAboutBox();
            return true;
        case ids::kWebsite:
            shell_.OpenWebPage(hooks_.pages.forumUrl);
            return true;
        case ids::kInstructions:
            OpenLocalPage(hooks_.pages.helpFilePath ? hooks_.pages.helpFilePath() : std::string(),
                          hooks_.pages.makerHomeUrl, "instructions");
            return true;
        case ids::kPracticeTable:
            OpenLocalPage(
                hooks_.pages.practiceTablePath ? hooks_.pages.practiceTablePath() : std::string(),
                std::string(), "practice table");
            return true;
        case ids::kBugReport:
            BeforeModal("bug report");
            shell_.RunBugReport("hlpmenu", screen_.gameWindow, lastBoard_,
                                Point{screen_.anchorX, screen_.anchorY});
            return true;
        case ids::kTrayRestore:
            RestoreFromTray();
            return true;
        case ids::kAppExit:
            OnClose();
            return true;
        case ids::kAutoPlayButton:
            play_->controller.ToggleAutoPlay();
            return true;
        case ids::kShowHintButton:
            play_->controller.ShowHint();
            return true;
        case ids::kPlayHintButton:
            play_->controller.PlayHint();
            return true;
        case ids::kCollapseButton:
            ExpandOrCollapse();
            return true;
        default:
            return false;
    }
}

void MainWindowCore::OpenLocalPage(const std::string& path, const std::string& fallbackUrl,
                                   const char* what) {
    if (!path.empty() && shell_.OpenLocalPage(path)) {
        return;
    }
    if (path.empty() && !fallbackUrl.empty()) {
        shell_.OpenWebPage(fallbackUrl);
        return;
    }
    // Opening nothing without a word would leave the user waiting for a page.
    const std::string text =
        path.empty() ? std::string("The ") + what + " page is not installed."
                     : std::string("The ") + what + " page could not be opened: " + path;
    Log(text);
    BeforeModal("message box");
    shell_.ShowMessage(text);
}

void MainWindowCore::ExpandOrCollapse() {
    const bool expand = !expanded_;
    for (int id :
         {ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton, ids::kCollapseButton}) {
        // The buttons stand where the initialisation put them while expanded, and higher by the
        // offset while collapsed.
        const Rect expanded = InitialButtonRect(id);
        shell_.MoveControl(id, expand ? expanded : MovedForCollapse(expanded, false));
    }
    shell_.ShowCollapsed(!expand, kCollapsedOffset);
    expanded_ = expand;
    ApplyButtonStates();
}

void MainWindowCore::ApplyButtonStates() {
    const MainButtonStates states = ButtonStatesFor(AutoPlayRunning(), expanded_);
    shell_.SetButtonFaces(ids::kAutoPlayButton, states.autoPlayFaces);
    shell_.SetButtonFaces(ids::kPlayHintButton, art::kPlayHintFaces);
    shell_.SetButtonFaces(ids::kShowHintButton, art::kShowHintFaces);
    shell_.SetButtonFaces(ids::kCollapseButton, states.collapseFaces);
    shell_.SetButtonText(ids::kCollapseButton, std::string(states.collapseText));
    shell_.EnableButton(ids::kShowHintButton, states.showHintEnabled);
    shell_.EnableButton(ids::kPlayHintButton, states.playHintEnabled);
}

void MainWindowCore::SetTimer(int id, int ms) {
    runningTimers_.insert(id);
    shell_.SetTimer(id, ms);
}

void MainWindowCore::KillTimer(int id) {
    runningTimers_.erase(id);
    shell_.KillTimer(id);
}

void MainWindowCore::OnTimer(int id) {
    if (ended_) {
        return;
    }
    if (id == ids::kTrayTimer) {
        KillTimer(ids::kTrayTimer);
        HideIntoTray();
        return;
    }
    play_->controller.OnTimer(id);
}

void MainWindowCore::OnMinimised() {
    if (MinimiseArmsTray(Settings().MinimizeToTray, shell_.TrayAvailable())) {
        SetTimer(ids::kTrayTimer, ids::kTrayTimerMs);
    }
}

void MainWindowCore::HideIntoTray() {
    shell_.HideWindow();
    shell_.AddTrayIcon();
    trayIconShown_ = true;
}

void MainWindowCore::RestoreFromTray() {
    shell_.RestoreWindow();
    if (trayIconShown_) {
        shell_.RemoveTrayIcon();
        trayIconShown_ = false;
    }
}

void MainWindowCore::OnTrayEvent(int iconId, TrayEvent event) {
    switch (TrayActionFor(iconId, event)) {
        case TrayAction::kShowPopup:
            shell_.ShowTrayMenu();
            break;
        case TrayAction::kRestore:
            RestoreFromTray();
            shell_.ActivateWindow();
            break;
        case TrayAction::kNone:
            break;
    }
}

void MainWindowCore::OnClose() {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (trayIconShown_) {
        shell_.RemoveTrayIcon();
        trayIconShown_ = false;
    }
    // No timer may fire into a window that is going away.
    for (int id : std::set<int>(runningTimers_)) {
        KillTimer(id);
    }
    Log("window closed");
    shell_.EndRun();
}

void MainWindowCore::OnEscape() {
    OnClose();
}

void MainWindowCore::OnShown() {
    screen_.ownWindow = shell_.OwnWindow();
}

void MainWindowCore::BeforeModal(const char* why) {
    // A modal window runs its own event loop: the controller's timers go on under it, but the
    // move in progress was worked out from a board that may be gone when the window closes.
    play_->controller.DropMove(why);
    if (hooks_.dropMove) {
        hooks_.dropMove(why);
    }
}

bool MainWindowCore::ControlHeld() const {
    return hooks_.controlHeld ? hooks_.controlHeld() : Platform().InputDevice().IsControlDown();
}

bool MainWindowCore::AutoPlayRunning() const {
    return play_->controller.AutoPlayOn();
}

void MainWindowCore::Log(const std::string& line) const {
    if (hooks_.log) {
        hooks_.log(line);
    }
}

}  // namespace zibbo
