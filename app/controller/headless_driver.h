#pragma once

// The play controller without a window: a timer queue on the platform clock and a recording
// window stand in for the main window, and waiting runs the timers as the window's event loop
// would. The demo and the end-to-end tests play through it, so they count, stop and give way
// exactly as the assistant does.

#include <cstdint>
#include <functional>

#include "app/controller/play_controller.h"
#include "app/controller/recording_window.h"
#include "app/controller/timer_queue.h"

namespace zibbo {

/// The local date and time of the system.
class SystemDateTime final : public LocalDateTime {
  public:
    int64_t NowSeconds() override;
};

class HeadlessDriver {
  public:
    /// Starts the controller's timers.
    HeadlessDriver(GameScreen& screen, Engine& engine, LocalDateTime& dateTime);
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    PlayController& Controller() { return controller_; }
    RecordingWindow& Window() { return window_; }
    TimerQueue& Timers() { return timers_; }

    /// Runs the timers until `done` answers true (checked between timer ticks) or `ms`
    /// milliseconds of platform time have passed; answers whether `done` came true.
    bool RunUntil(const std::function<bool()>& done, uint32_t ms);
    /// Runs the timers for `ms` milliseconds.
    void RunFor(uint32_t ms);

  private:
    void Dispatch(int id) { controller_.OnTimer(id); }

    TimerQueue timers_;
    RecordingWindow window_;
    PlayController controller_;
};

}  // namespace zibbo
