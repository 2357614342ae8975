#pragma once

// Timers that run off the platform clock, for the play controller outside a Qt event loop: the
// headless driver of the demo and the end-to-end tests, and unit tests in virtual time. They
// behave as the window's timers do: periodic until killed, re-armed from the moment they fire,
// and never fired again while their own handler is still running (a wait inside it pumps events).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/controller/play_timers.h"

namespace zibbo {

class TimerQueue final : public PlayTimers {
  public:
    /// One call the queue received; a kill has no period.
    struct Call {
        int id = 0;
        std::optional<uint32_t> ms;
        friend bool operator==(const Call&, const Call&) = default;
    };

    void SetTimer(int id, uint32_t ms) override;
    void KillTimer(int id) override;

    bool IsRunning(int id) const { return timers_.count(id) != 0; }
    /// The period of a running timer.
    std::optional<uint32_t> Period(int id) const;
    /// Milliseconds until the next timer is due (0 when one is overdue); none when none runs.
    std::optional<uint32_t> UntilNext() const;

    /// Fires every timer that is due now, earliest first, each at most once per call. Returns
    /// how many fired.
    int RunDue(const std::function<void(int id)>& handler);

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

  private:
    struct Timer {
        uint32_t period = 0;
        uint32_t due = 0;
    };
    std::map<int, Timer> timers_;
    std::set<int> firing_;
    std::vector<Call> calls_;
};

}  // namespace zibbo
