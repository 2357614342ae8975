#include "screen/move_executor.h"

#include <cstdlib>
#include <utility>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/play_flags.h"
#include "screen/window_finder.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

MessagePump& InstalledPump() {
    static MessagePump pump;
    return pump;
}

// A random offset in [0, span); a rectangle with no extent gives its left or top edge.
int32_t RandomOffset(int32_t span) {
    const int r = std::rand();
    return span > 0 ? r % span : 0;
}

void PressAndRelease(MouseButton button) {
    Input& input = Platform().InputDevice();
    input.MouseButtonEvent(button, true);
    Platform().Time().Sleep(uint32_t(8 + std::rand() % 8));
    input.MouseButtonEvent(button, false);
}

}  // namespace

void SetMessagePump(MessagePump pump) {
    InstalledPump() = std::move(pump);
}

void PumpMessages() {
    if (InstalledPump()) {
        InstalledPump()();
    }
}

void WaitWithMessages(uint32_t ms) {
    Clock& clock = Platform().Time();
    const uint32_t t0 = clock.TickCount();
    while (uint32_t(clock.TickCount() - t0) < ms) {
        PumpMessages();
        clock.Sleep(1);
    }
}

void MoveMouseAbsolute(int32_t x, int32_t y) {
    // XTest moves the pointer to screen pixels itself; no normalisation to a 0..65535 range.
    Platform().InputDevice().MoveMouse({x, y});
}

bool ClickInRect(WindowId window, Rect rect, int button, bool restoreCursor, bool doubleClick,
                 uint32_t delayAfter, uint32_t delayBefore) {
    Input& input = Platform().InputDevice();
    Clock& clock = Platform().Time();
    if (button != 2 && input.ButtonsSwapped()) {
        button = button == 0 ? 1 : 0;
    }
    const MouseButton which = button == 0   ? MouseButton::kLeft
                              : button == 1 ? MouseButton::kRight
                                            : MouseButton::kMiddle;
    const int32_t x = rect.left + RandomOffset(rect.right - rect.left);
    const int32_t y = rect.top + RandomOffset(rect.bottom - rect.top);

    WindowSystem& windows = Platform().Windows();
    if (!windows.IsWindow(window)) {
        return false;
    }
    const std::optional<Rect> outer = windows.OuterRect(window);
    if (!outer) {
        return false;
    }
    Point saved;
    if (restoreCursor) {
        saved = input.CursorPos();
    }
    const Point target{x + outer->left, y + outer->top};
    MoveMouseAbsolute(target.x, target.y);
    clock.Sleep(delayBefore);
    // The window may have closed, moved or been covered during the wait: a press now would go to
    // whatever lies under the pointer, so it is only sent while the game window still shows the
    // target pixel. The point asked is where the pointer really is: the system may place it a
    // pixel off the target (Windows rounds absolute moves), or the user may have moved it.
    if (TopLevelAncestor(windows.WindowFromPoint(input.CursorPos())) != TopLevelAncestor(window)) {
        if (restoreCursor) {
            MoveMouseAbsolute(saved.x, saved.y);
        }
        return false;
    }
    PressAndRelease(which);
    if (doubleClick) {
        clock.Sleep(10);
        PressAndRelease(which);
    }
    if (restoreCursor) {
        clock.Sleep(delayAfter);
        MoveMouseAbsolute(saved.x, saved.y);
    }
    return true;
}

bool GameScreen::PerformMove(const std::vector<int32_t>& moves) {
    if (!IsValid() || IsPrimaryButtonDown() || moves.empty()) {
        return true;
    }
    const ProgramSettings& settings = Settings();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int32_t v = moves[i];
        if (!AutoPlayOn) {
            break;
        }
        if (!settings.AlwaysPlayAgain && (v == 51 || v == 52)) {
            break;
        }
        // A value that names no board position has no point to click; the rest of the move
        // would follow the wrong state.
        if (v < 0 || v >= kBoardPositions) {
            break;
        }
        const Point p = clickPoints[std::size_t(v)];
        // A click that could not land on the game window ends the move: the clicks after it
        // assume it happened.
        if (!ClickInRect(gameWindow, {p.x - 1, p.y - 2, p.x + 1, p.y + 1}, 0, true, false, 20,
                         20)) {
            break;
        }
        if (i + 1 < moves.size()) {
            WaitWithMessages(uint32_t((settings.PlaySpeed + 5) * 100));
        }
        if (v == 50) {
            WaitWithMessages(500);
        }
    }
    return true;
}

}  // namespace zibbo
