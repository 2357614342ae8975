#pragma once

#include "platform/clock.h"

namespace zibbo::x11 {

/// Real time from the monotonic clock, which no change of the wall clock moves.
class MonotonicClock final : public Clock {
  public:
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
};

}  // namespace zibbo::x11
