#pragma once

// The main window's timers as the play controller sees them. A timer repeats at its period until
// it is killed; setting a running timer again restarts it with the new period.

#include <cstdint>

namespace zibbo {

/// Timer identifiers of the main window; the one list of them.
enum TimerId : int {
    kTrayTimer = 103,       ///< one-shot, 100 ms: hide the minimised window into the tray
    kStatusTimer = 104,     ///< 500 ms (1000 ms after a hint): locate, status text, monitor step
    kPlayTimer = 105,       ///< (PlaySpeed + 5) x 100 ms, killed and re-armed at every tick
    kPlayLimitTimer = 106,  ///< the chosen play time; then autoplay ends with the game
    kClockTimer = 107,      ///< 1000 ms: the elapsed autoplay time
    kShowClockTimer = 108,  ///< one-shot, 60 s after start: the elapsed-time display may show
    kClickTimer = 109,      ///< one-shot: the next click of the move in progress
};

class PlayTimers {
  public:
    virtual ~PlayTimers() = default;
    /// Starts (or restarts) timer `id` with a period of `ms` milliseconds.
    virtual void SetTimer(int id, uint32_t ms) = 0;
    /// Stops timer `id`; a timer that is not running stays stopped.
    virtual void KillTimer(int id) = 0;
};

}  // namespace zibbo
