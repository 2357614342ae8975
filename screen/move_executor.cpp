#include "screen/move_executor.h"

#include <cstdlib>
#include <utility>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/window_finder.h"

namespace zibbo {
namespace {

constexpr MouseButton kAllButtons[] = {MouseButton::kLeft, MouseButton::kRight,
                                       MouseButton::kMiddle};

// A random offset in [0, span); a span of none gives 0.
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

// Any physical button: the pointer is never moved under a user who holds one.
bool AnyButtonDown() {
    Input& input = Platform().InputDevice();
    for (MouseButton b : kAllButtons) {
        if (input.IsButtonDown(b)) {
            return true;
        }
    }
    return false;
}

// Windows places an absolute move on its 0..65535 grid over the virtual desktop, which can land a
// pixel beside the asked point; a user's hand moves the pointer further than that.
bool NearTarget(Point at, Point target) {
    constexpr int32_t kPlacementSlack = 1;
    return std::abs(at.x - target.x) <= kPlacementSlack &&
           std::abs(at.y - target.y) <= kPlacementSlack;
}

bool ShowsPoint(WindowId window, Point screen) {
    return TopLevelAncestor(Platform().Windows().WindowFromPoint(screen)) ==
           TopLevelAncestor(window);
}

}  // namespace

void MoveExecutor::Begin(const GameScreen& screen, const std::vector<int32_t>& moves,
                         MoveOwner owner, bool playAgain, uint32_t clickGapMs) {
    if (Busy()) {
        Drop("another move started");
    }
    owner_ = owner;
    result_ = {};
    moves_ = moves;
    next_ = 0;
    playAgain_ = playAgain;
    gapMs_ = clickGapMs;
    window_ = screen.IsValid() ? screen.gameWindow : kNoWindow;
    anchor_ = {screen.anchorX, screen.anchorY};
    scale_ = screen.locator.scale;
    rect_ = {};
    if (window_ != kNoWindow) {
        rect_ = Platform().Windows().OuterRect(window_).value_or(Rect{});
    }
    points_.clear();
    for (const int32_t v : moves) {
        // The game's points are clicked at the centre of the screen pixels that show them.
        points_.push_back(v >= 0 && v < kBoardPositions
                              ? screen.ToWindow(screen.clickPoints[std::size_t(v)])
                              : Point{});
    }
    userActive_ = false;
    if (!leftAt_) {
        leftAt_ = Platform().InputDevice().CursorPos();
    }
}

void MoveExecutor::Drop(const std::string& why) {
    if (Busy()) {
        Finish(MoveResult::Outcome::kDropped, why);
    }
}

MoveExecutor::Step MoveExecutor::Finish(MoveResult::Outcome outcome, std::string why) {
    result_.outcome = outcome;
    result_.why = std::move(why);
    lastOwner_ = owner_;
    owner_ = MoveOwner::kNone;
    return {true, 0};
}

bool MoveExecutor::PointerFree(Step& wait, Point& seen) {
    const Point now = Platform().InputDevice().CursorPos();
    seen = now;
    if (!leftAt_ || now == *leftAt_) {
        userActive_ = false;
        return true;
    }
    const uint32_t t = Platform().Time().TickCount();
    if (!userActive_) {
        userActive_ = true;
        userSince_ = t;
        userLast_ = now;
        userStillSince_ = t;
    } else if (now != userLast_) {
        userLast_ = now;
        userStillSince_ = t;
    }
    if (uint32_t(t - userStillSince_) >= kPointerStillMs) {
        // The user has put it down: it is the assistant's to borrow again.
        userActive_ = false;
        leftAt_ = now;
        return true;
    }
    if (uint32_t(t - userSince_) > gapMs_) {
        wait = Finish(MoveResult::Outcome::kDropped, "the user is using the pointer");
        return false;
    }
    wait = {false, kPointerPollMs};
    return false;
}

MoveExecutor::Step MoveExecutor::Next(const GameScreen& screen, bool ownerRuns) {
    using Outcome = MoveResult::Outcome;
    if (!Busy()) {
        return {true, 0};
    }
    if (next_ >= moves_.size()) {
        return Finish(result_.clicks > 0 ? Outcome::kClicked : Outcome::kRefused,
                      result_.clicks > 0 ? "" : "nothing to click");
    }
    if (!ownerRuns) {
        return Finish(Outcome::kDropped, "the step that owns the move ended");
    }
    const int32_t v = moves_[next_];
    if (!playAgain_ && (v == 51 || v == 52)) {
        return Finish(Outcome::kRefused, "play again is off");
    }
    // A value that names no board position has no point to click; the rest of the move would
    // follow the wrong state.
    if (v < 0 || v >= kBoardPositions) {
        return Finish(Outcome::kRefused, "not a board position: " + std::to_string(v));
    }
    if (AnyButtonDown()) {
        return Finish(Outcome::kRefused, "a mouse button is held");
    }
    WindowSystem& windows = Platform().Windows();
    if (window_ == kNoWindow || !windows.IsWindow(window_)) {
        return Finish(Outcome::kRefused, "the game window is gone");
    }
    const std::optional<Rect> rect = windows.OuterRect(window_);
    if (!rect || *rect != rect_) {
        return Finish(Outcome::kRefused, "the game window moved");
    }
    if (screen.gameWindow != window_ || screen.anchorX != anchor_.x ||
        screen.anchorY != anchor_.y || screen.locator.scale != scale_) {
        return Finish(Outcome::kRefused, "the game was found elsewhere since the reading");
    }
    Step wait;
    Point seen;
    if (!PointerFree(wait, seen)) {
        return wait;
    }
    // A jitter box of 3 x 4 pixels around the point, as a hand would click.
    const Point p = points_[next_];
    const Point target{rect->left + p.x - 1 + RandomOffset(2),
                       rect->top + p.y - 2 + RandomOffset(3)};
    if (!ShowsPoint(window_, target)) {
        return Finish(Outcome::kRefused, "another window covers the click point");
    }

    Input& input = Platform().InputDevice();
    Clock& clock = Platform().Time();
    MouseButton button = MouseButton::kLeft;
    if (input.ButtonsSwapped()) {
        button = MouseButton::kRight;
    }
    // The user may have reached for the pointer or pressed a button while the click point was
    // checked (several round trips to the window system): a press begun then would be released
    // wherever the pointer is taken. The pointer is borrowed only from where it was seen free.
    const Point saved = input.CursorPos();
    if (saved != seen || AnyButtonDown()) {
        return {false, kPointerPollMs};
    }
    input.MoveMouse(target);
    clock.Sleep(kSettleMs);
    // The user took the pointer back during the settle time: it stays where the user put it,
    // and the press is not sent (it would go wherever the user is pointing).
    const Point at = input.CursorPos();
    if (!NearTarget(at, target)) {
        leftAt_ = saved;
        return Finish(Outcome::kDropped, "the user took the pointer");
    }
    // The window may have closed, moved or been covered, or the user pressed a button, during
    // the settle time: a press now would go to whatever lies under the pointer, which is the
    // point asked about.
    if (!ShowsPoint(window_, at) || AnyButtonDown()) {
        input.MoveMouse(saved);
        return Finish(Outcome::kRefused, "the click point changed before the press");
    }
    PressAndRelease(button);
    clock.Sleep(kSettleMs);
    // Given back where the user left it, unless the user has already taken it elsewhere.
    if (NearTarget(input.CursorPos(), target)) {
        input.MoveMouse(saved);
    }
    leftAt_ = saved;
    ++result_.clicks;
    ++next_;
    const uint32_t after = v == 50 ? kAfterMarkerMs : 0;
    if (next_ == moves_.size()) {
        Finish(Outcome::kClicked, "");
        return {true, after};
    }
    return {false, gapMs_ + after};
}

}  // namespace zibbo
