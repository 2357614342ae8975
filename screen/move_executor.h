#pragma once

// A move carried out one click at a time. The caller starts a move from the board it has just
// read and then asks for one click per step of its own timer, waiting the delay each step names;
// nothing here waits for events or runs them. Before every click the executor looks again at
// everything the click depends on (its owner still runs, no mouse button is held, the pointer is
// not in the user's hands, the game window still has the rectangle and anchor of the reading and
// still shows the target point) and drops the rest of the move when one of them changed: the
// clicks after it were worked out from a board that is no longer on the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/window_system.h"
#include "vision/game_scale.h"

namespace zibbo {

class GameScreen;

/// Who started the move in progress; the executor clicks only while its owner still runs.
enum class MoveOwner { kNone, kAutoPlay, kPlayHint, kCaller };

/// What became of one move.
struct MoveResult {
    enum class Outcome {
        kClicked,  ///< every click went out
        kRefused,  ///< a check before a click said no (window gone, moved or covered, ...)
        kDropped,  ///< stopped from outside: its owner stopped, a dialog opened, the user worked
    };
    Outcome outcome = Outcome::kClicked;
    /// Button clicks that really went out.
    int clicks = 0;
    /// Why the move ended early; empty when every click went out.
    std::string why;
};

class MoveExecutor {
  public:
    /// How long the user's pointer must rest before the assistant borrows it again.
    static constexpr uint32_t kPointerStillMs = 500;
    /// How often a pointer in the user's hands is looked at again.
    static constexpr uint32_t kPointerPollMs = 50;
    /// The settle time between moving the pointer and pressing, and between releasing and
    /// moving the pointer back.
    static constexpr uint32_t kSettleMs = 20;
    /// The extra wait after the marker spot (50), whose animation takes that long.
    static constexpr uint32_t kAfterMarkerMs = 500;

    /// One step's answer: `done` when the move is over (Result() tells how); otherwise the next
    /// step is due in `nextMs`. After the last click `nextMs` is the wait the move still asks
    /// for (the marker spot's) before the next reading.
    struct Step {
        bool done = true;
        uint32_t nextMs = 0;
    };

    /// Starts a move read from `screen` just now: remembers the window, its rectangle and the
    /// anchor, and the click points of `moves`. `playAgain`: the play-again buttons (51, 52) may
    /// be clicked. `clickGapMs`: the delay between two clicks, also how long a user who keeps
    /// using the pointer is waited for. Clicks nothing yet; a move in progress is dropped.
    void Begin(const GameScreen& screen, const std::vector<int32_t>& moves, MoveOwner owner,
               bool playAgain, uint32_t clickGapMs);
    /// Tries the next click. `ownerRuns`: the step that owns the move still runs.
    Step Next(const GameScreen& screen, bool ownerRuns);
    /// Ends the move in progress without another click.
    void Drop(const std::string& why);

    bool Busy() const { return owner_ != MoveOwner::kNone; }
    /// The owner of the move in progress, or of the move that ended last.
    MoveOwner Owner() const { return Busy() ? owner_ : lastOwner_; }
    /// The move that ended last.
    const MoveResult& Result() const { return result_; }

    /// The assistant put the pointer there itself; a pointer found elsewhere was moved by the
    /// user.
    void PointerLeftAt(Point screen) { leftAt_ = screen; }

  private:
    Step Finish(MoveResult::Outcome outcome, std::string why);
    /// Whether the pointer is free to borrow now; otherwise sets `wait` to the poll step, or
    /// ends the move when the user has been at it for longer than the gap.
    bool PointerFree(Step& wait, Point& seen);

    MoveOwner owner_ = MoveOwner::kNone;
    MoveOwner lastOwner_ = MoveOwner::kNone;
    MoveResult result_;
    std::vector<int32_t> moves_;
    std::vector<Point> points_;  // window coordinates, one per move value
    std::size_t next_ = 0;
    bool playAgain_ = false;
    uint32_t gapMs_ = 0;
    WindowId window_ = kNoWindow;
    Rect rect_;
    Point anchor_;
    GameScale scale_;
    std::optional<Point> leftAt_;
    // The user's pointer while it is in the user's hands.
    bool userActive_ = false;
    uint32_t userSince_ = 0;
    Point userLast_;
    uint32_t userStillSince_ = 0;
};

}  // namespace zibbo
