#pragma once

#include <cstdint>

namespace zibbo {

/// Milliseconds, as the play cycle counts them.
class Clock {
  public:
    virtual ~Clock() = default;

    /// Milliseconds since an arbitrary start, as an unsigned 32-bit value that wraps; compare
    /// two ticks only by unsigned subtraction.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

}  // namespace zibbo
