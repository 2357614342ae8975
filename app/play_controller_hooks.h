#pragma once

// What the play controller sees of the main window: its timers by identifier, its text slots and
// AutoPlay faces, the board view, the bug-report window and the widget under the pointer.

#include <string>

#include "app/controller/headless_driver.h"
#include "app/controller/play_controller.h"

namespace zibbo {

class CBaseTemplateDlg;

class WindowTimers final : public PlayTimers {
  public:
    explicit WindowTimers(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    void SetTimer(int id, uint32_t ms) override;
    void KillTimer(int id) override;

  private:
    CBaseTemplateDlg& dialog_;
};

class WindowView final : public PlayWindow {
  public:
    explicit WindowView(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    void SetSkinText(int slot, const std::string& text) override;
    void UpdateAutoPlayButtons(bool running) override;
    void SetBoard(const std::string& board) override;
    void SetHint(const MoveList& moves) override;
    bool IsBugReportOpen() override;
    bool IsAutoPlayButtonAt(Point screen) override;
    bool IsMenuOrDialogOpen() override;

  private:
    CBaseTemplateDlg& dialog_;
};

/// The play controller with the window's side of its interfaces; a member of the window.
struct PlayHook {
    PlayHook(CBaseTemplateDlg& dialog, GameScreen& screen, Engine& engine)
        : timers(dialog), view(dialog), controller(screen, engine, timers, view, dateTime) {}
    WindowTimers timers;
    WindowView view;
    SystemDateTime dateTime;
    PlayController controller;
};

}  // namespace zibbo
