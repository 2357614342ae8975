#pragma once

// The assistant's main window: the skinned dialog with the board view, the four buttons, the
// status lines and the news band's place, inside its outer window with the menu bar, plus the
// tray icon and the about box. Everything runs on the user-interface thread.

#include <QIcon>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/tray_rules.h"
#include "engine/engine.h"
#include "screen/game_screen.h"
#include "support/support_calls.h"
#include "ui/skin_dialog.h"
#include "ui/zibbo_display.h"

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace zibbo {

class PlayController;
struct PlayHook;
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
    /// The desktop's hint for when no game window is found (how to start the browser so that it
    /// can be seen); empty: none.
    std::string noGameHint;
};

class CBaseTemplateDlg : public CSkinDialog {
  public:
    explicit CBaseTemplateDlg(QWidget* parent = nullptr, MainWindowServices services = {});
    ~CBaseTemplateDlg() override;

    /// The initialisation, in its order: skinned base, icons, the window handle, the board view,
    /// settings, always on top, start-up sound, play state, counter line, tray record, control
    /// layout, DPI scaling, the news band, the timers. Runs once, from Run() or a test.
    bool OnInitDialog() override;

    /// Initialises, shows the window and runs until it closes (close box, tray "Exit", Escape).
    int Run();

    /// The one dispatch of menu, tray and button commands by identifier. False for an unknown
    /// identifier.
    bool OnCommand(int id);

    /// The window's timer handler: 103 is the tray step, every other timer goes to the play
    /// controller.
    void OnTimer(int id);

    // Timers by identifier, as the play cycle sets and kills them. Setting a running timer
    // restarts it with the new period.
    void SetTimer(int id, int ms);
    void KillTimer(int id);
    bool IsTimerActive(int id) const;
    /// The period of a running timer in milliseconds; 0 when it is not running.
    int TimerInterval(int id) const;

    /// The outer window (title, frame, menu bar) around this dialog.
    MainFrame& Window() { return *frame_; }
    ZibboDisplay& Display() { return *display_; }
    GameScreen& Screen() { return screen_; }
    Engine& MoveEngine() { return engine_; }
    QWidget* TickerArea() const { return tickerArea_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return trayMenu_; }

    /// The tray icon's event, by the tray callback's rules.
    void OnTrayEvent(int iconId, TrayEvent event);
    /// Whether the tray icon is in the tray now.
    bool IsTrayIconShown() const;

    /// Whether the news band was configured and started at initialisation.
    bool IsTickerConfigured() const { return tickerConfigured_; }
    bool IsTickerStarted() const { return tickerStarted_; }

    /// The DPI value the window was scaled for.
    int ScaledForDpi() const { return dpi_; }

    // For the play controller.
    /// Whether the widget under the pointer is the AutoPlay button.
    bool IsAutoPlayButtonUnderCursor() const;
    /// Whether the support module's "Send Bug Report" window is open.
    bool IsBugReportWindowOpen() const;
    /// Dispatches the pending events: the executor's waits between clicks run the window.
    static void PumpEvents();

    /// Re-applies "AlwaysOnTop" from the settings record (at start and after the options).
    void ApplyAlwaysOnTop();

  private:
    void BuildMenus();
    void ExpandOrCollapse();
    void ApplyDpiScaling();
    void ResizeOuterWindow(Size outer);
    void PlayStartSound();
    void OnMinimised();
    void OnClose();
    void RestoreFromTray();
    void ShowTrayPopup();
    void HideIntoTray();
    void ShowPageProblem(const PageOpened& page);

    // Hooks the other parts of the program fill; each lives in its own source file.
    void InitPlayController();                   // play_controller_hooks.cpp
    void ForwardTimerToPlayController(int id);   // play_controller_hooks.cpp
    void ForwardButtonToPlayController(int id);  // play_controller_hooks.cpp
    void RunProgramOptions();                    // options_hooks.cpp
    void ConfigureTicker();                      // ticker_hooks.cpp
    void StartTicker();                          // ticker_hooks.cpp

    MainWindowServices services_;
    std::unique_ptr<SoundPlayer> ownSound_;
    std::unique_ptr<UrlOpener> ownUrls_;
    std::unique_ptr<SupportCalls> support_;
    std::unique_ptr<MainFrame> frame_;
    Engine engine_;
    GameScreen screen_;
    ZibboDisplay* display_ = nullptr;
    QWidget* tickerArea_ = nullptr;
    QIcon appIcon_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    std::map<int, QTimer*> timers_;
    bool initialised_ = false;
    int dpi_ = 96;
    Size scaledOuter_{};
    bool tickerConfigured_ = false;
    bool tickerStarted_ = false;

    // The play controller and what connects it to this window (play_controller_hooks.h).
    std::unique_ptr<PlayHook> play_;

  public:
    /// The play controller; it holds the play state (playReady, hintReady, showClock).
    PlayController& Controller();
};

}  // namespace zibbo
