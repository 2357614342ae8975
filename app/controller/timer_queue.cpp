/*
 * Keeps periodic timers by identifier and fires them only from RunDue, on the caller's thread,
 * with the platform's tick count as the clock. A caller can sleep for UntilNext and then call
 * RunDue; its handler may set or kill timers, since the map is searched afresh after each firing.
 */
#include "app/controller/timer_queue.h"

#include "platform/platform.h"

namespace zibbo {
namespace {

uint32_t Now() {
    return Platform().Time().TickCount();
}

// Ticks wrap; a timer is due when the signed distance from its due tick is not negative.
bool IsDue(uint32_t due, uint32_t now) {
    // Due 0xFFFFFFF0 and now 0x10 differ by 32, so the timer is due despite the wrap.
    return int32_t(now - due) >= 0;
}

}  // namespace

void TimerQueue::SetTimer(int id, uint32_t ms) {
    timers_[id] = Timer{ms, Now() + ms};
    calls_.push_back({id, ms});
}

void TimerQueue::KillTimer(int id) {
    timers_.erase(id);
    calls_.push_back({id, std::nullopt});
}

std::optional<uint32_t> TimerQueue::Period(int id) const {
    const auto it = timers_.find(id);
    if (it == timers_.end()) {
        return std::nullopt;
    }
    return it->second.period;
}

std::optional<uint32_t> TimerQueue::UntilNext() const {
    const uint32_t now = Now();
    std::optional<uint32_t> next;
    for (const auto& [id, timer] : timers_) {
        // A firing timer cannot run again yet; counting it could make a nested wait return 0 over
        // and over.
        if (firing_.count(id)) {
            continue;
        }
        const uint32_t wait = IsDue(timer.due, now) ? 0 : timer.due - now;
        if (!next || wait < *next) {
            next = wait;
        }
    }
    return next;
}

int TimerQueue::RunDue(const std::function<void(int id)>& handler) {
    // Without this set a timer of period 0, due again at once, would keep the loop from ending.
    std::set<int> fired;
    int count = 0;
    for (;;) {
        const uint32_t now = Now();
        std::optional<int> pick;
        uint32_t pickDue = 0;
        for (const auto& [id, timer] : timers_) {
            if (firing_.count(id) || fired.count(id) || !IsDue(timer.due, now)) {
                continue;
            }
            if (!pick || int32_t(timer.due - pickDue) < 0) {
                pick = id;
                pickDue = timer.due;
            }
        }
        if (!pick) {
            return count;
        }
        const int id = *pick;
        Timer& timer = timers_[id];
        // Re-armed before the handler runs, so that a SetTimer or KillTimer made inside it has the
        // last word.
        timer.due = now + timer.period;
        fired.insert(id);
        firing_.insert(id);
        handler(id);
        firing_.erase(id);
        ++count;
    }
}

}  // namespace zibbo
