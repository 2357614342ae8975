#pragma once

// What the assistant's main window decides, without a toolkit: the start-up order, the one
// dispatch of menu, tray and button commands, collapse and expand with the buttons' enable rules,
// the tray rules, closing (close box, Escape, tray "Exit"), the counter line, the news band's
// wiring, the rooms and the maker's pages, and the play controller with its timers. It shows
// everything through MainShell; a shell forwards its events here: OnInitDialog once, then
// OnCommand, OnTimer, OnMinimised, OnTrayEvent, OnClose and OnEscape.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/controller/headless_driver.h"
#include "app/controller/play_controller.h"
#include "app/main_shell.h"
#include "app/tray_rules.h"
#include "engine/engine.h"
#include "screen/game_screen.h"

namespace zibbo {

/// The counter line the window shows at start, before the controller's first count; three blanks
/// between the fields, where the controller's own line has two.
inline constexpr char kStartCounterLine[] = "Games: 0   Tokens: 0   Best: 0";

/// The web pages and local files the menus open. Filled by the program from the support module;
/// tests fill their own.
struct MainWindowPages {
    std::string portalHost;         // the room pages' host
    std::string featureRequestUrl;  // Options -> Request a feature
    std::string forumUrl;           // Help -> Website
    std::string makerHomeUrl;       // Help -> Instructions when the page is missing
    /// The installed instructions page and practice table; empty when missing.
    std::function<std::string()> helpFilePath;
    std::function<std::string()> practiceTablePath;
};

/// What the core takes from the program around it, apart from the shell.
struct MainWindowHooks {
    MainWindowPages pages;
    /// One line to the program's log; none when empty.
    std::function<void(const std::string&)> log;
    /// Whether Ctrl is held now; empty: the platform layer's keyboard state.
    std::function<bool()> controlHeld;
    /// Told right before every modal window the core opens (options, about box, bug report,
    /// message boxes) with what opens, after the play controller dropped the move in progress:
    /// its clicks were worked out from a board that may be gone when the window closes.
    std::function<void(const char* why)> dropMove;
    /// The session's hint for when no game window is found; empty: none.
    std::string noGameHint;
};

class MainWindowCore {
  public:
    MainWindowCore(MainShell& shell, MainWindowHooks hooks);
    ~MainWindowCore();
    MainWindowCore(const MainWindowCore&) = delete;
    MainWindowCore& operator=(const MainWindowCore&) = delete;

    /// The initialisation, in its order: icons, the window handle, the board view, settings,
    /// always on top, start-up sound, play state, counter line, the news band's place, the
    /// buttons, the DPI rule, the news band, the play timers. Runs once; later calls do nothing.
    void OnInitDialog();

    /// The one dispatch of menu, tray and button commands. False for an unknown identifier.
    bool OnCommand(int id);
    /// Timer 103 hides the minimised window into the tray; 104 to 108 go to the play controller.
    void OnTimer(int id);
    /// The window was just minimised.
    void OnMinimised();
    /// A mouse event on the tray icon `iconId`.
    void OnTrayEvent(int iconId, TrayEvent event);
    /// The close box, the window menu's Close or a close request of the desktop.
    void OnClose();
    /// Escape anywhere inside the window: ends the run like the close box.
    void OnEscape();
    /// The window was shown, perhaps on a new native window: the locator learns its id again.
    void OnShown();

    /// Re-applies "AlwaysOnTop" from the settings record.
    void ApplyAlwaysOnTop();

    bool IsExpanded() const { return expanded_; }
    bool IsTrayIconShown() const { return trayIconShown_; }
    bool IsTickerConfigured() const { return tickerConfigured_; }
    bool IsTickerStarted() const { return tickerStarted_; }
    bool HasEnded() const { return ended_; }
    /// The DPI value the window was scaled for.
    int ScaledForDpi() const { return dpi_; }
    /// The news sections the band shows, filled at initialisation also when the band stays off.
    const std::vector<std::string>& TickerSections() const { return tickerSections_; }

    PlayController& Controller();
    GameScreen& Screen() { return screen_; }

  private:
    struct Play;
    class Timers;
    class View;

    void ExpandOrCollapse();
    void ApplyButtonStates();
    void ApplyDpiScaling();
    void ConfigureTicker();
    void StartTicker();
    void HideIntoTray();
    void RestoreFromTray();
    void OpenLocalPage(const std::string& path, const std::string& fallbackUrl, const char* what);
    void BeforeModal(const char* why);
    bool ControlHeld() const;
    bool AutoPlayRunning() const;
    void Log(const std::string& line) const;
    void SetTimer(int id, int ms);
    void KillTimer(int id);

    MainShell& shell_;
    MainWindowHooks hooks_;
    Engine engine_;
    GameScreen screen_;
    std::unique_ptr<Play> play_;
    std::set<int> runningTimers_;
    std::vector<std::string> tickerSections_;
    std::string lastBoard_;
    bool initialised_ = false;
    bool expanded_ = true;
    bool trayIconShown_ = false;
    bool tickerConfigured_ = false;
    bool tickerStarted_ = false;
    bool ended_ = false;
    int dpi_ = 96;
};

}  // namespace zibbo
