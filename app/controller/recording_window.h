#pragma once

// A window without a screen: it keeps what the play controller showed, for the headless driver
// and for tests.

#include <array>
#include <string>

#include "app/controller/play_window.h"

namespace zibbo {

class RecordingWindow : public PlayWindow {
  public:
    void SetSkinText(int slot, const std::string& text) override {
        if (slot >= 0 && slot < int(texts.size())) {
            texts[std::size_t(slot)] = text;
        }
    }
    void UpdateAutoPlayButtons(bool running) override { autoPlayRunningFace = running; }
    void SetBoard(const std::string& text) override { board = text; }
    void SetHint(const MoveList& moves) override { hint = moves; }
    bool IsBugReportOpen() override { return bugReportOpen; }
    bool IsMenuOrDialogOpen() override { return menuOrDialogOpen; }
    bool IsAutoPlayButtonAt(Point screen) override {
        return autoPlayButton.Width() > 0 && screen.x >= autoPlayButton.left &&
               screen.x < autoPlayButton.right && screen.y >= autoPlayButton.top &&
               screen.y < autoPlayButton.bottom;
    }

    std::array<std::string, 3> texts;
    bool autoPlayRunningFace = false;
    std::string board;
    MoveList hint;
    bool bugReportOpen = false;
    bool menuOrDialogOpen = false;
    /// Where the AutoPlay button lies on the screen (right and bottom exclusive); none by
    /// default.
    Rect autoPlayButton;
};

}  // namespace zibbo
