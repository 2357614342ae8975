#pragma once

// What the play controller shows and asks of the main window: the skinned base's three text
// slots and AutoPlay faces, the board view, and two questions about the desktop.

#include <cstdint>
#include <string>

#include "engine/move_list.h"
#include "platform/geometry.h"

namespace zibbo {

/// Text slots of the main window.
enum TextSlot : int {
    kStateSlot = 0,    ///< "Monitoring game", "Playing...", ...
    kElapsedSlot = 1,  ///< elapsed autoplay time, "%H:%M:%S"
    kCounterSlot = 2,  ///< "Games:%d  Tokens:%d  Best:%d"
};

class PlayWindow {
  public:
    virtual ~PlayWindow() = default;

    virtual void SetSkinText(int slot, const std::string& text) = 0;
    /// The running (true) or stopped faces of AutoPlay; Show Hint and Play Hint are disabled
    /// while autoplay runs.
    virtual void UpdateAutoPlayButtons(bool running) = 0;

    /// The board view: shows a 58-character board state string ...
    virtual void SetBoard(const std::string& board) = 0;
    /// ... and marks the first entry of a move list as the suggestion.
    virtual void SetHint(const MoveList& moves) = 0;

    /// Whether the support module's bug-report window is open; the status timer then leaves the
    /// status text and the board view alone.
    virtual bool IsBugReportOpen() = 0;
    /// Whether the AutoPlay button is what lies under the screen point (hold-to-stop spares it).
    virtual bool IsAutoPlayButtonAt(Point screen) = 0;
    /// Whether one of the window's menus or modal dialogs is open. The user is then busy with
    /// the assistant itself, and it clicks nothing: a click in the game would close the menu
    /// under the user's pointer or take the keyboard from the dialog.
    virtual bool IsMenuOrDialogOpen() { return false; }
};

/// The local date and time in seconds (any fixed epoch); only differences are shown.
class LocalDateTime {
  public:
    virtual ~LocalDateTime() = default;
    virtual int64_t NowSeconds() = 0;
};

}  // namespace zibbo
