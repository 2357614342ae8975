#pragma once

#include "platform/clock.h"

namespace zibbo::win32 {

/// GetTickCount and Sleep: the system's millisecond counter, which wraps after 49.7 days.
class Win32Clock final : public Clock {
  public:
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
};

}  // namespace zibbo::win32
