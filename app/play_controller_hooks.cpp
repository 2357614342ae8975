// Where the main window hands its play timers (104 to 108) and its three play buttons (1003,
// 1004, 1005) to the play controller.

#include "app/play_controller_hooks.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "app/base_template_dlg.h"
#include "app/ids.h"
#include "support/log.h"

namespace zibbo {

// The window's own timers take an int, so the controller's unsigned interval has to fit in one.
void WindowTimers::SetTimer(int id, uint32_t ms) {
    dialog_.SetTimer(id, int(ms));
}

void WindowTimers::KillTimer(int id) {
    dialog_.KillTimer(id);
}

// The text is read as UTF-8, which is what QString::fromStdString expects.
void WindowView::SetSkinText(int slot, const std::string& text) {
    dialog_.SetSkinText(slot, QString::fromStdString(text), true);
}

void WindowView::UpdateAutoPlayButtons(bool running) {
    dialog_.UpdateAutoPlayButtons(running);
}

void WindowView::SetBoard(const std::string& board) {
    dialog_.Display().SetBoard(board);
}

// The moves are copied into a plain int vector in their order; an empty list hands the display an
// empty vector.
void WindowView::SetHint(const MoveList& moves) {
    dialog_.Display().SetHint(std::vector<int>(moves.begin(), moves.end()));
}

bool WindowView::IsBugReportOpen() {
    return dialog_.IsBugReportWindowOpen();
}

// widgetAt gives the topmost widget of this program at that point, so a window of its own covering
// the button makes the answer false, as does a point outside its windows.
bool WindowView::IsAutoPlayButtonAt(Point screen) {
    // The window runs unscaled, so Qt's global coordinates are screen pixels.
    return QApplication::widgetAt(QPoint(screen.x, screen.y)) ==
           dialog_.Button(ids::kAutoPlayButton);
}

// Popups and modal windows are tracked separately by Qt, so both are asked; an open menu is a
// popup and not a modal widget.
bool WindowView::IsMenuOrDialogOpen() {
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::activeModalWidget() != nullptr;
}

// Built on first use, so a timer or button that comes before the initialisation step still finds a
// controller.
PlayController& CBaseTemplateDlg::Controller() {
    if (!play_) {
        InitPlayController();
    }
    return play_->controller;
}

// Replaces any controller already in play_, along with its state. The log sink and the hint are
// set here, so whichever path creates the controller gets both.
void CBaseTemplateDlg::InitPlayController() {
    play_ = std::make_unique<PlayHook>(*this, screen_, engine_);
    play_->controller.SetLogSink([](const std::string& line) { LogLine(line); });
    play_->controller.SetNoGameHint(services_.noGameHint);
}

void CBaseTemplateDlg::ForwardTimerToPlayController(int id) {
    Controller().OnTimer(id);
}

void CBaseTemplateDlg::ForwardButtonToPlayController(int id) {
    switch (id) {
        case ids::kAutoPlayButton:
            Controller().ToggleAutoPlay();
            break;
        case ids::kShowHintButton:
            Controller().ShowHint();
            break;
        case ids::kPlayHintButton:
            Controller().PlayHint();
            break;
        default:
            break;
    }
}

}  // namespace zibbo
