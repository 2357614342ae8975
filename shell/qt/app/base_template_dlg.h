#pragma once

// The assistant's main window in Qt: the skinned dialog with the board view, the four buttons,
// the status lines and the news band's place, inside its outer window with the menu bar, plus
// the tray icon. It decides nothing: it is the Qt side of MainShell, shows what MainWindowCore
// decides and forwards its events (commands, timers, minimise, tray, close, Escape) to it.
// Everything runs on the user-interface thread.

#include <QIcon>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_shell.h"
#include "app/main_window_core.h"
#include "shell/qt/app/main_frame.h"
#include "shell/qt/ui/skin_dialog.h"
#include "shell/qt/ui/zibbo_display.h"
#include "support/support_calls.h"

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace zibbo {

class SoundPlayer;
class UrlOpener;

/// What the window takes from its surroundings; each empty member means the real one.
struct MainWindowServices {
    /// Plays the start-up sound; null: a Qt Multimedia player of the window's own.
    SoundPlayer* sound = nullptr;
    /// Opens web pages and the shipped local pages; null: the desktop's browser.
    UrlOpener* urls = nullptr;
    /// Where the shipped files (instructions, practice table, zibbo-read) are looked up from;
    /// empty: the executable's directory.
    std::string programDirectory;
    /// The screen's logical DPI, horizontal and vertical; null: as Qt reports the X screen's.
    std::function<std::pair<int, int>()> screenDpi;
    /// Whether Ctrl is held; null: the platform layer's keyboard state.
    std::function<bool()> controlHeld;
    /// Whether the desktop has a tray; null: QSystemTrayIcon's answer.
    std::function<bool()> trayAvailable;
    /// Runs the about box; null: a modal CAboutDlg.
    std::function<void()> runAbout;
    /// The news ticker's Configure (band's parent, its place) and Start; null: the process-wide
    /// StatusBarTicker's.
    std::function<void(QWidget*, const QRect&)> configureTicker;
    std::function<void()> startTicker;
    /// The options command; true after OK. Null: RunOptionsCommand.
    std::function<bool()> runOptions;
    /// The support module's bug report; null: the Qt shell's BugReport.
    std::function<void(const char*, WindowId, const GameFacts&)> bugReport;
    /// A message box; null: a QMessageBox.
    std::function<void(const std::string&)> showMessage;
    /// The desktop's hint for when no game window is found (how to start the browser so that it
    /// can be seen); empty: none.
    std::string noGameHint;
};

class CBaseTemplateDlg : public CSkinDialog, private MainShell {
  public:
    explicit CBaseTemplateDlg(QWidget* parent = nullptr, MainWindowServices services = {});
    ~CBaseTemplateDlg() override;

    /// The skinned base's initialisation, then the core's (MainWindowCore::OnInitDialog) on this
    /// window. Runs once.
    bool OnInitDialog() override;

    /// Initialises, shows the window and runs until it closes (close box, tray "Exit", Escape).
    int Run();

    // Events forwarded to the core.
    bool OnCommand(int id) { return core_.OnCommand(id); }
    void OnTimer(int id) { core_.OnTimer(id); }
    void OnTrayEvent(int iconId, TrayEvent event) { core_.OnTrayEvent(iconId, event); }

    bool IsTimerActive(int id) const;
    /// The period of a running timer in milliseconds; 0 when it is not running.
    int TimerInterval(int id) const;

    /// The outer window (title, frame, menu bar) around this dialog.
    MainFrame& Window() { return *frame_; }
    ZibboDisplay& Display() { return *display_; }
    MainWindowCore& Core() { return core_; }
    GameScreen& Screen() { return core_.Screen(); }
    /// The play controller; it holds the play state (playReady, hintReady, showClock).
    PlayController& Controller() { return core_.Controller(); }
    QWidget* TickerArea() const { return tickerArea_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return trayMenu_; }

    /// Whether the tray icon is in the tray now.
    bool IsTrayIconShown() const;
    bool IsTickerConfigured() const { return core_.IsTickerConfigured(); }
    bool IsTickerStarted() const { return core_.IsTickerStarted(); }
    int ScaledForDpi() const { return core_.ScaledForDpi(); }

    /// Re-applies "AlwaysOnTop" from the settings record (at start and after the options).
    void ApplyAlwaysOnTop() { core_.ApplyAlwaysOnTop(); }

  protected:
    /// Escape and any other cancel of the dialog end the run, as the close box does.
    void reject() override;

  private:
    void BuildMenus();
    void ResizeToOuter(Size outer);
    MainWindowHooks Hooks();

    // MainShell.
    void SetSlotText(int slot, const std::string& text) override;
    void SetButtonFaces(int controlId, const art::FaceSet& faces) override;
    void SetButtonText(int controlId, const std::string& text) override;
    void EnableButton(int controlId, bool enabled) override;
    void MoveControl(int controlId, Rect rect) override;
    void SetBoard(const std::string& board) override;
    void SetHint(const MoveList& moves) override;
    WindowId OwnWindow() override;
    void SetIcons() override;
    void SetAlwaysOnTop(bool on) override;
    void ShowCollapsed(bool collapsed, int rows) override;
    Size ScreenDpi() override;
    Size SkinSize() override;
    void ResizeOuterWindow(Size outer) override;
    void HideWindow() override;
    void RestoreWindow() override;
    void ActivateWindow() override;
    void EndRun() override;
    void SetTimer(int id, int ms) override;
    void KillTimer(int id) override;
    bool TrayAvailable() override;
    void AddTrayIcon() override;
    void RemoveTrayIcon() override;
    void ShowTrayMenu() override;
    bool OpenWebPage(const std::string& url) override;
    bool OpenLocalPage(const std::string& path) override;
    void PlaySoundFile(const std::string& path) override;
    void ConfigureTicker(Rect area, const std::string& address,
                         const std::vector<std::string>& sections) override;  // ticker_hooks.cpp
    void StartTicker() override;                                              // ticker_hooks.cpp
    bool RunOptionsDialog() override;                                         // options_hooks.cpp
    void RunAboutBox() override;
    void RunBugReport(const char* where, WindowId gameWindow, const std::string& lastBoard,
                      Point anchor) override;
    void ShowMessage(const std::string& text) override;
    bool IsBugReportOpen() override;
    bool IsControlAt(int controlId, Point screen) override;
    bool IsMenuOrDialogOpen() override;

    MainWindowServices services_;
    std::unique_ptr<SoundPlayer> ownSound_;
    std::unique_ptr<UrlOpener> ownUrls_;
    std::unique_ptr<SupportCalls> support_;
    std::unique_ptr<MainFrame> frame_;
    ZibboDisplay* display_ = nullptr;
    QWidget* tickerArea_ = nullptr;
    QIcon appIcon_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    std::map<int, QTimer*> timers_;
    Size scaledOuter_{};
    bool initialised_ = false;
    MainWindowCore core_;
};

}  // namespace zibbo
