#pragma once

// The clockwork of the assistant: the main window's timer handler and the handlers of its three
// play buttons. It watches the game while the user plays, plays one suggested move on request,
// and in autoplay reads, decides and clicks step after step; it counts games, tokens and the best
// score, and hands control back when the user holds the mouse button down.
//
// It knows no toolkit: timers, the window's texts, faces and board view, and the local time come
// in through the small interfaces of play_timers.h and play_window.h; the game, the engine, the
// settings and the platform input are used as they are. Everything runs on one thread. The
// executor's waits between clicks run the event loop (SetMessagePump), so timer and button
// handlers may run in the middle of a play step; the flags below keep such a nested handler from
// starting a second step.

#include <cstdint>
#include <functional>
#include <string>

#include "app/controller/play_timers.h"
#include "app/controller/play_window.h"
#include "app/controller/stall_guard.h"
#include "engine/engine.h"
#include "engine/move_list.h"
#include "screen/game_screen.h"

namespace zibbo {

class PlayController {
  public:
    /// One reading the controller made, with the moves it chose for it (shown or clicked).
    struct Step {
        enum class Kind { kMonitor, kAutoPlay, kShowHint, kPlayHint };
        Kind kind = Kind::kMonitor;
        std::string board;
        MoveList moves;
    };
    using LogSink = std::function<void(const std::string& line)>;
    /// Called after each reading and choice, before anything is clicked.
    using StepObserver = std::function<void(const Step& step)>;

    /// The status text after a stall that the zoom reset did not cure; the status slot holds
    /// about 22 characters, so desktop scaling, the other cause, is named in the log.
    static constexpr const char* kStallText = "Set page zoom to 100%";
    /// The status text, instead of "Game Not Found", when the session has a hint for it; the
    /// hint itself is too long for the slot and goes to the log.
    static constexpr const char* kNoGameHintText = "Browser under XWayland?";

    PlayController(GameScreen& screen, Engine& engine, PlayTimers& timers, PlayWindow& window,
                   LocalDateTime& dateTime);
    virtual ~PlayController() = default;
    PlayController(const PlayController&) = delete;
    PlayController& operator=(const PlayController&) = delete;

    /// One line per step and per change of state; none by default.
    void SetLogSink(LogSink sink) { log_ = std::move(sink); }
    void SetStepObserver(StepObserver observer) { observer_ = std::move(observer); }
    /// What to tell the user when no game window is found (how to start the browser so that it
    /// can be seen); empty: plain "Game Not Found".
    void SetNoGameHint(std::string hint) { noGameHint_ = std::move(hint); }

    /// The controller's share of the window's initialisation: the status timer (500 ms) and the
    /// timer that enables the elapsed-time display after a minute.
    void Start();

    // Button handlers.
    void ToggleAutoPlay();
    void ShowHint();
    void PlayHint();

    /// The timer handler for 104 to 108 (103, the tray step, is the window's own).
    void OnTimer(int id);

    // The steps, public for the window and for tests.
    void MonitorStep();
    void AutoPlayStep();
    void UpdateCounters(const std::string& board);
    void ArmPlayTimeLimit();

    /// A play step may start (false while Play Hint or an autoplay step runs).
    bool playReady = true;
    /// A hint may start (false while Show Hint or a hinting monitor step runs).
    bool hintReady = true;
    /// Set a minute after start; until then the elapsed-time slot stays empty.
    bool showClock = false;
    /// When autoplay was last switched on (LocalDateTime seconds).
    int64_t autoPlayStartTime = 0;

  private:
    void StatusTick();
    void PlayTick();
    void HoldToStop();
    /// ToggleAutoPlay for the controller's own stop rules: they stop autoplay, never start it
    /// (the user may have switched it off while the step ran).
    void StopAutoPlay(const char* why);
    void ArmZoomReset();
    void ShowCounters();
    void SetState(const std::string& text);
    void Report(Step::Kind kind, const std::string& board, const MoveList& moves);
    void Log(const std::string& line);
    uint32_t PlayPeriod() const;

    GameScreen& screen_;
    Engine& engine_;
    PlayTimers& timers_;
    PlayWindow& window_;
    LocalDateTime& dateTime_;
    LogSink log_;
    StepObserver observer_;
    StallGuard stall_;
    bool stalled_ = false;
    bool holdTimed_ = false;
    std::string lastMonitorLine_;
    std::string noGameHint_;
    /// The hint is in the log since the game window was last seen: the status timer's ticks
    /// would otherwise repeat it twice a second.
    bool noGameHintLogged_ = false;
};

}  // namespace zibbo
