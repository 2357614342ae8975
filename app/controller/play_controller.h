#pragma once

// The clockwork of the assistant: the main window's timer handler and the handlers of its three
// play buttons. It watches the game while the user plays, plays one suggested move on request,
// and in autoplay reads, decides and clicks step after step; it counts games, tokens and the best
// score, and hands control back when the user holds the mouse button down.
//
// It knows no toolkit: timers, the window's texts, faces and board view, and the local time come
// in through the small interfaces of play_timers.h and play_window.h; the game, the engine, the
// settings and the platform input are used as they are. Everything runs on one thread. A move is
// clicked one click per step of the click timer (109), so the window's handlers run between two
// clicks of a move, never inside one; before each click the executor looks again whether the
// move may go on.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/controller/play_timers.h"
#include "app/controller/play_window.h"
#include "app/controller/stall_guard.h"
#include "app/controller/unreadable_game.h"
#include "engine/engine.h"
#include "engine/move_list.h"
#include "screen/game_screen.h"
#include "screen/move_executor.h"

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
    /// Readings in a row that found the game unreadable before the status says why (one alone
    /// may be a picture caught between two screens).
    static constexpr int kUnreadableShowReadings = 2;
    /// Autoplay steps in a row that read nothing before autoplay resets the page zoom (when the
    /// zoom may be the cause) and, as many again, before it stops: one whole search cycle of the
    /// window.
    static constexpr int kUnreadableStopSteps = 6;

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

    /// The counters shown in the counter slot; kept for the whole run, never saved.
    struct Counters {
        int32_t games = 0;
        int32_t tokens = 0;
        int32_t best = 0;
    };

    /// A timer the window starts when it opens.
    struct TimerStart {
        int id;
        uint32_t ms;
    };
    /// The status timer (500 ms) and the timer that enables the elapsed-time display after a
    /// minute.
    static constexpr std::array<TimerStart, 2> kStartupTimers{
        {{kStatusTimer, 500}, {kShowClockTimer, 60000}}};

    /// The controller's share of the window's initialisation: starts kStartupTimers.
    void Start();

    /// Autoplay runs (the AutoPlay button shows its Stop face).
    bool AutoPlayOn() const { return autoPlayOn_; }
    /// Play Hint's one move is in progress.
    bool PlayHintRunning() const { return playHintRunning_; }
    /// Whether a game end lets autoplay go on with the next game: the user's AlwaysPlayAgain, or
    /// a limited play time that has not run out yet. Never written into the settings.
    bool PlaysAgain() const;
    /// A move is being clicked.
    bool MoveInProgress() const { return executor_.Busy(); }
    /// How the last move ended.
    const MoveResult& LastMove() const { return executor_.Result(); }

    /// Drops the rest of the move in progress, if any: the window calls it as it opens a modal
    /// dialog, whose time open makes the board the move was read from stale. The next play step
    /// reads the board again.
    void DropMove(const char* why);

    // Button handlers.
    void ToggleAutoPlay();
    void ShowHint();
    void PlayHint();

    /// The timer handler for 104 to 109 (103, the tray step, is the window's own).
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
    Counters counters;

  private:
    void StatusTick();
    void PlayTick();
    /// Starts clicking `moves`, read from `board`, on behalf of `owner`.
    void StartMove(MoveOwner owner, const std::string& board, const MoveList& moves);
    /// One click of the move in progress; arms the click timer for the next one or ends the move.
    void ClickStep();
    /// The move is over: feeds the stall guard with real clicks and hands the turn back to its
    /// owner. `extraMs`: the wait the move's last click still asks for.
    void FinishMove(uint32_t extraMs);
    /// The end of an autoplay step: the stop rules, the status text and the next play tick.
    void AfterPlayStep(uint32_t extraMs);
    void StopAtGameEnd(const std::string& board);
    /// Counts the readings in a row that found the game unreadable, after each reading.
    void NoteReading();
    /// The text for the state slot while the game cannot be read, once that has lasted; empty
    /// otherwise. Logs the advice the first time.
    int UnreadableScalePercent() const;
    std::string UnreadableText();
    /// How the window autoplay was started in was lost, if it was.
    WindowLoss PlayWindowLoss() const;
    bool OwnerRuns() const;
    void HoldToStop();
    /// ToggleAutoPlay for the controller's own stop rules: they stop autoplay, never start it
    /// (the user may have switched it off while the step ran).
    void StopAutoPlay(const std::string& why);
    /// Stops autoplay and keeps `status` in the state slot: it says why, until the game is read
    /// again or autoplay starts again.
    void StopAutoPlayShowing(const std::string& status, const std::string& why);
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
    MoveExecutor executor_;
    /// The board and move list of the move in progress (or the last one).
    std::string moveBoard_;
    MoveList moveList_;
    bool autoPlayOn_ = false;
    bool playHintRunning_ = false;
    /// A limited play time plays again until the limit; then autoplay ends with the game.
    bool playAgainUntilLimit_ = false;
    bool playLimitReached_ = false;
    /// The next play-again screen seen counts as the end of a game. Armed by a table in play: a
    /// game is counted only once it was seen being played.
    bool gameEndArmed_ = false;
    bool stalled_ = false;
    /// Why autoplay stopped, kept in the state slot (see StopAutoPlayShowing); empty when none.
    std::string stopText_;
    /// What the state slot shows.
    std::string stateText_;
    /// Readings in a row that found the game unreadable, and the advice last logged for it.
    int unreadableReadings_ = 0;
    LocateFailure adviceLogged_ = LocateFailure::kNone;
    /// The zoom reset was tried for the unreadable game since it was last read.
    bool unreadableZoomReset_ = false;
    /// The game window autoplay was switched on in.
    WindowId playWindow_ = kNoWindow;
    bool holdTimed_ = false;
    /// Where the user's held button was last seen to rest (screen point), and since when.
    Point holdPosition_;
    uint32_t holdStartTime_ = 0;
    std::string lastMonitorLine_;
    std::string noGameHint_;
    /// The hint is in the log since the game window was last seen: the status timer's ticks
    /// would otherwise repeat it twice a second.
    bool noGameHintLogged_ = false;
};

}  // namespace zibbo
