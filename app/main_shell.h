#pragma once

// What the main window's core asks of the window that shows it. A shell (Qt on Linux, the Windows
// API next) implements this and forwards its events to MainWindowCore; it decides nothing itself.
// Rectangles are client pixels of the skinned dialog below the menu bar, inclusive of left and
// top, exclusive of right and bottom. Every call comes on the user-interface thread.

#include <string>
#include <vector>

#include "engine/move_list.h"
#include "platform/geometry.h"
#include "platform/window_system.h"
#include "ui/picture/art.h"

namespace zibbo {

class MainShell {
  public:
    virtual ~MainShell() = default;

    // ---- Texts and pictures ----
    /// Text slot 0 (status), 1 (elapsed time) or 2 (counters), repainted at once.
    virtual void SetSlotText(int slot, const std::string& text) = 0;
    /// The four bitmap faces (normal, hot, pressed, disabled) of button `controlId`.
    virtual void SetButtonFaces(int controlId, const art::FaceSet& faces) = 0;
    /// The button's accessible name (its faces carry the visible text).
    virtual void SetButtonText(int controlId, const std::string& text) = 0;
    virtual void EnableButton(int controlId, bool enabled) = 0;
    /// Moves a control (a button, the board view 1009 or the news band's place 1010).
    virtual void MoveControl(int controlId, Rect rect) = 0;
    /// The board view shows a 58-character board state string ...
    virtual void SetBoard(const std::string& board) = 0;
    /// ... and marks the first entry of a move list as the suggestion.
    virtual void SetHint(const MoveList& moves) = 0;

    // ---- The window ----
    /// The native window that the game locator must never take for the game.
    virtual WindowId OwnWindow() = 0;
    /// The window's big and small icons (resource 128).
    virtual void SetIcons() = 0;
    virtual void SetAlwaysOnTop(bool on) = 0;
    /// Collapsed: the board view is hidden, the client area loses `rows` rows at the bottom and
    /// the skin is painted from row `rows`. Expanded: all undone.
    virtual void ShowCollapsed(bool collapsed, int rows) = 0;
    /// The screen's logical dots per inch, horizontal and vertical.
    virtual Size ScreenDpi() = 0;
    /// The skin bitmap's size in pixels.
    virtual Size SkinSize() = 0;
    /// Resizes the whole window, frame and menu bar included, to `outer` pixels.
    virtual void ResizeOuterWindow(Size outer) = 0;
    /// Hides the window (into the tray) / shows it again unminimised and brings it to the front.
    virtual void HideWindow() = 0;
    virtual void RestoreWindow() = 0;
    /// Brings the shown window to the front and gives it the keyboard.
    virtual void ActivateWindow() = 0;
    /// Ends the run: the shell's event loop returns.
    virtual void EndRun() = 0;

    // ---- Timers by identifier (101 to 108); setting a running timer restarts it ----
    virtual void SetTimer(int id, int ms) = 0;
    virtual void KillTimer(int id) = 0;

    // ---- The tray ----
    virtual bool TrayAvailable() = 0;
    virtual void AddTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;
    /// Tray menu 137 at the pointer.
    virtual void ShowTrayMenu() = 0;

    // ---- Pages, sounds and the modal windows ----
    /// Opens an https:// address in the user's browser; false when the desktop could not.
    virtual bool OpenWebPage(const std::string& url) = 0;
    /// Opens a local file (a path of this system) in the user's browser; false when it could not.
    virtual bool OpenLocalPage(const std::string& path) = 0;
    /// Starts playing a wave file and returns at once; silence when it cannot be played.
    virtual void PlaySoundFile(const std::string& path) = 0;
    /// The news band over control 1010: configured with the address and sections, then started.
    virtual void ConfigureTicker(Rect area, const std::string& address,
                                 const std::vector<std::string>& sections) = 0;
    virtual void StartTicker() = 0;
    /// Each runs its modal window and returns when it closes. The options dialog returns true
    /// after OK, when the settings file was written and the settings record reloaded from it.
    virtual bool RunOptionsDialog() = 0;
    virtual void RunAboutBox() = 0;
    virtual void RunBugReport(const char* where, WindowId gameWindow, const std::string& lastBoard,
                              Point anchor) = 0;
    /// A modal message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    /// Whether the support module's "Send Bug Report" window is open.
    virtual bool IsBugReportOpen() = 0;
    /// Whether the control lies under the screen point.
    virtual bool IsControlAt(int controlId, Point screen) = 0;
    /// Whether one of the window's menus or a modal window of the program is open: a click in the
    /// game would close the menu the user just opened or take the keyboard from the dialog.
    virtual bool IsMenuOrDialogOpen() = 0;
};

}  // namespace zibbo
