#include "app/controller/play_controller.h"

#include <cmath>

#include "app/controller/counter_line.h"
#include "engine/board.h"
#include "platform/platform.h"
#include "screen/window_finder.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

constexpr uint32_t kStatusPeriodMs = PlayController::kStartupTimers[0].ms;
constexpr uint32_t kStatusAfterHintMs = 1000;
constexpr uint32_t kElapsedPeriodMs = 1000;
constexpr uint32_t kHoldToStopMs = 3000;
constexpr double kHoldSlackPixels = 15.0;

std::string Describe(const MoveList& moves) {
    std::string text = "[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        text += (i ? "," : "") + std::to_string(moves[i]);
    }
    return text + "]";
}

bool IsBoard(const std::string& board) {
    return board.size() == std::size_t(kBoardPositions);
}

}  // namespace

PlayController::PlayController(GameScreen& screen, Engine& engine, PlayTimers& timers,
                               PlayWindow& window, LocalDateTime& dateTime)
    : screen_(screen), engine_(engine), timers_(timers), window_(window), dateTime_(dateTime) {}

void PlayController::Start() {
    for (const TimerStart& t : kStartupTimers) {
        timers_.SetTimer(t.id, t.ms);
    }
}

bool PlayController::PlaysAgain() const {
    return (Settings().AlwaysPlayAgain || playAgainUntilLimit_) && !playLimitReached_;
}

uint32_t PlayController::PlayPeriod() const {
    return uint32_t((Settings().PlaySpeed + 5) * 100);
}

void PlayController::ToggleAutoPlay() {
    if (!autoPlayOn_ && !screen_.Locate()) {
        Log("AutoPlay pressed, but the game is not found");
        return;
    }
    autoPlayOn_ = !autoPlayOn_;
    // Autoplay takes over from Play Hint's move, or stops its own: either way the move in
    // progress was read for a step that no longer runs.
    if (executor_.Busy()) {
        DropMove(autoPlayOn_ ? "autoplay took over" : "autoplay stopped");
    }
    // A limited play time means playing again until the limit; it is the rule of this run and
    // never reaches the settings.
    playAgainUntilLimit_ = Settings().PlayTime < 6;
    playLimitReached_ = false;
    if (autoPlayOn_) {
        // Off the button, so that a click the user makes next is not taken for another press of
        // AutoPlay.
        Input& input = Platform().InputDevice();
        const Point p = input.CursorPos();
        input.MoveMouse({p.x, p.y - 25});
        // Where it really went: the screen's edge may have stopped it.
        executor_.PointerLeftAt(input.CursorPos());
        timers_.KillTimer(kStatusTimer);
        timers_.SetTimer(kPlayTimer, PlayPeriod());
        ArmPlayTimeLimit();
        autoPlayStartTime = dateTime_.NowSeconds();
        timers_.SetTimer(kClockTimer, kElapsedPeriodMs);
        stall_.Reset();
        stalled_ = false;
        stopText_.clear();
        unreadableReadings_ = 0;
        unreadableZoomReset_ = false;
        playWindow_ = screen_.gameWindow;
    } else {
        timers_.SetTimer(kStatusTimer, kStatusPeriodMs);
        timers_.KillTimer(kPlayTimer);
        timers_.KillTimer(kPlayLimitTimer);
        timers_.KillTimer(kClockTimer);
    }
    window_.UpdateAutoPlayButtons(autoPlayOn_);
    Log(autoPlayOn_ ? "autoplay on" : "autoplay off");
}

void PlayController::StopAutoPlay(const std::string& why) {
    if (!autoPlayOn_) {
        return;
    }
    Log("stopping autoplay: " + why);
    ToggleAutoPlay();
}

void PlayController::StopAutoPlayShowing(const std::string& status, const std::string& why) {
    if (!autoPlayOn_) {
        return;
    }
    StopAutoPlay(why);
    stopText_ = status;
    SetState(status);
}

void PlayController::ArmPlayTimeLimit() {
    const int playTime = Settings().PlayTime;
    if (const std::optional<uint32_t> ms = PlayTimeLimitMs(playTime)) {
        timers_.SetTimer(kPlayLimitTimer, *ms);
    } else if (playTime == 6) {
        timers_.KillTimer(kPlayLimitTimer);
    }
}

void PlayController::ShowHint() {
    if (!screen_.IsValid() || autoPlayOn_ || !hintReady || executor_.Busy()) {
        return;
    }
    timers_.KillTimer(kStatusTimer);
    hintReady = false;
    const std::string board = screen_.ReadBoard();
    window_.SetBoard(board);
    UpdateCounters(board);
    const MoveList moves = engine_.ChooseMove(Board(board), true);
    window_.SetHint(moves);
    Report(Step::Kind::kShowHint, board, moves);
    hintReady = true;
    timers_.SetTimer(kStatusTimer, kStatusAfterHintMs);
}

void PlayController::PlayHint() {
    if (!screen_.IsValid() || autoPlayOn_ || !playReady || executor_.Busy()) {
        return;
    }
    timers_.KillTimer(kStatusTimer);
    playReady = false;
    playHintRunning_ = true;
    const std::string board = screen_.ReadBoard();
    window_.SetBoard(board);
    UpdateCounters(board);
    const MoveList moves = engine_.ChooseMove(Board(board), false);
    Report(Step::Kind::kPlayHint, board, moves);
    StartMove(MoveOwner::kPlayHint, board, moves);
}

void PlayController::DropMove(const char* why) {
    if (!executor_.Busy()) {
        return;
    }
    executor_.Drop(why);
    timers_.KillTimer(kClickTimer);
    FinishMove(0);
}

bool PlayController::OwnerRuns() const {
    switch (executor_.Owner()) {
        case MoveOwner::kAutoPlay:
            return autoPlayOn_;
        case MoveOwner::kPlayHint:
            return playHintRunning_;
        default:
            return false;
    }
}

void PlayController::StartMove(MoveOwner owner, const std::string& board, const MoveList& moves) {
    moveBoard_ = board;
    moveList_ = moves;
    executor_.Begin(screen_, moves, owner, PlaysAgain(), PlayPeriod());
    ClickStep();
}

void PlayController::ClickStep() {
    if (executor_.Busy() && window_.IsMenuOrDialogOpen()) {
        executor_.Drop("a menu or dialog of the assistant is open");
    }
    const MoveExecutor::Step step = executor_.Next(screen_, OwnerRuns());
    if (!step.done) {
        timers_.SetTimer(kClickTimer, step.nextMs);
        return;
    }
    timers_.KillTimer(kClickTimer);
    FinishMove(step.nextMs);
}

void PlayController::FinishMove(uint32_t extraMs) {
    const MoveResult& result = executor_.Result();
    if (result.outcome != MoveResult::Outcome::kClicked && !moveList_.empty()) {
        Log(std::string(result.outcome == MoveResult::Outcome::kDropped ? "move dropped"
                                                                        : "move refused") +
            " after " + std::to_string(result.clicks) + " of " + std::to_string(moveList_.size()) +
            " clicks: " + result.why);
    }
    playReady = true;
    if (executor_.Owner() == MoveOwner::kPlayHint) {
        playHintRunning_ = false;
        // Autoplay may have taken over; it runs without the status timer.
        if (!autoPlayOn_) {
            timers_.SetTimer(kStatusTimer, kStatusAfterHintMs);
        }
        return;
    }
    // Only a move that really clicked can stall: refused and dropped clicks changed nothing on
    // the page because they never reached it.
    if (result.clicks > 0) {
        stall_.Clicked(moveBoard_, moveList_);
    }
    StopAtGameEnd(moveBoard_);
    AfterPlayStep(extraMs);
}

void PlayController::MonitorStep() {
    if (Settings().AlwaysHint) {
        if (!hintReady) {
            return;
        }
        hintReady = false;
        const std::string board = screen_.ReadBoard();
        NoteReading();
        window_.SetBoard(board);
        const MoveList moves = engine_.ChooseMove(Board(board), true);
        window_.SetHint(moves);
        UpdateCounters(board);
        Report(Step::Kind::kMonitor, board, moves);
        hintReady = true;
    } else {
        const std::string board = screen_.ReadBoard();
        NoteReading();
        window_.SetBoard(board);
        UpdateCounters(board);
        Report(Step::Kind::kMonitor, board, {});
    }
}

void PlayController::AutoPlayStep() {
    playReady = false;
    const std::string board = screen_.ReadBoard();
    NoteReading();
    window_.SetBoard(board);
    UpdateCounters(board);
    const MoveList moves = engine_.ChooseMove(Board(board), false);
    Report(Step::Kind::kAutoPlay, board, moves);
    switch (stall_.Before(board, moves)) {
        case StallGuard::Action::kNone:
            // The move's end runs the rest of the step.
            StartMove(MoveOwner::kAutoPlay, board, moves);
            return;
        case StallGuard::Action::kResetZoom:
            // The same click on the same board changed nothing several times: the page is most
            // likely zoomed. Reset the zoom as for a new window instead of clicking again.
            Log("the same move changes nothing: resetting the page zoom");
            screen_.ArmZoomReset();
            playReady = true;
            StopAtGameEnd(board);
            break;
        case StallGuard::Action::kStop:
            Log("the same move still changes nothing after the zoom reset; check that the page "
                "zoom is 100% and desktop scaling is off");
            playReady = true;
            stalled_ = true;
            StopAutoPlayShowing(kStallText, "clicks have no effect");
            break;
    }
    AfterPlayStep(0);
}

void PlayController::StopAtGameEnd(const std::string& board) {
    if (!PlaysAgain() && IsBoard(board) && board[std::size_t(kPlayAgainFlag)] == 'X') {
        StopAutoPlay("end of the game");
    }
}

void PlayController::NoteReading() {
    if (screen_.locator.failure != LocateFailure::kNone) {
        ++unreadableReadings_;
        return;
    }
    unreadableReadings_ = 0;
    unreadableZoomReset_ = false;
    adviceLogged_ = LocateFailure::kNone;
    // The game reads again: whatever stopped autoplay is over, except clicks that change
    // nothing, which a good reading does not cure.
    if (!stalled_) {
        stopText_.clear();
    }
}

std::string PlayController::UnreadableText() {
    const LocateFailure why = screen_.locator.failure;
    // A cut-off or covered game is told by the window's geometry, not by a picture that may have
    // been caught between two screens.
    const bool certain = why == LocateFailure::kCutOff || why == LocateFailure::kCovered;
    if (why == LocateFailure::kNone ||
        (!certain && unreadableReadings_ < kUnreadableShowReadings)) {
        return {};
    }
    if (adviceLogged_ != why) {
        adviceLogged_ = why;
        Log("cannot read the game: " + UnreadableAdvice(why, UnreadableScalePercent()));
    }
    return UnreadableStatus(why, UnreadableScalePercent());
}

int PlayController::UnreadableScalePercent() const {
    // Only a scale the locator measured and could not read is worth naming to the user.
    if (screen_.locator.outcome != LocateOutcome::kUnreadableScale) {
        return 0;
    }
    return static_cast<int>(std::lround(screen_.locator.measuredScale * 100.0));
}

WindowLoss PlayController::PlayWindowLoss() const {
    if (playWindow_ == kNoWindow) {
        return WindowLoss::kNone;
    }
    WindowSystem& windows = Platform().Windows();
    if (!windows.IsWindow(playWindow_)) {
        return WindowLoss::kClosed;
    }
    if (windows.IsMinimized(playWindow_)) {
        return WindowLoss::kMinimised;
    }
    return windows.IsVisible(playWindow_) ? WindowLoss::kNone : WindowLoss::kHidden;
}

void PlayController::UpdateCounters(const std::string& board) {
    if (!IsBoard(board)) {
        return;
    }
    if (board[std::size_t(kPlayAgainFlag)] == 'X') {
        if (gameEndArmed_) {
            gameEndArmed_ = false;
            // A game shown in the left third of the window is not the user's own table.
            if (!screen_.locator.anchorInLeftThird) {
                counters.games += 1;
            }
            int32_t t = screen_.ReadTokens();
            if (t < 0 || t >= 2000) {
                t = 0;
            }
            counters.tokens += t;
            ShowCounters();
            Log("game end: tokens " + std::to_string(t) +
                (screen_.locator.anchorInLeftThird ? " (not counted)" : ""));
        }
    } else if (!gameEndArmed_ && board[std::size_t(kInPlayFlag)] == 'X' && screen_.IsForeground()) {
        // Only a game seen being played ends in a game to count: an end screen read at start, or
        // after a tally, a pick or an unreadable picture, is no game of this run.
        gameEndArmed_ = true;
    }
    if (board[std::size_t(kInPlayFlag)] == '.') {
        const int32_t b = screen_.ReadBest();
        if (b > counters.best && b >= 1 && b <= 149) {
            counters.best = b;
        }
        ShowCounters();
    }
}

void PlayController::ShowCounters() {
    window_.SetSkinText(kCounterSlot,
                        FormatCounterLine(counters.games, counters.tokens, counters.best));
}

void PlayController::SetState(const std::string& text) {
    const std::string& shown = stopText_.empty() ? text : stopText_;
    window_.SetSkinText(kStateSlot, shown);
    // The log keeps what the user was told, once per change.
    if (shown != stateText_) {
        stateText_ = shown;
        Log("status: " + shown);
    }
}

void PlayController::OnTimer(int id) {
    switch (id) {
        case kStatusTimer:
            StatusTick();
            break;
        case kPlayTimer:
            PlayTick();
            break;
        case kPlayLimitTimer:
            timers_.KillTimer(kPlayLimitTimer);
            playLimitReached_ = true;
            Log("play time reached: autoplay ends with this game");
            break;
        case kClickTimer:
            timers_.KillTimer(kClickTimer);
            ClickStep();
            break;
        case kClockTimer:
            if (showClock) {
                window_.SetSkinText(kElapsedSlot,
                                    FormatElapsed(dateTime_.NowSeconds() - autoPlayStartTime));
            }
            break;
        case kShowClockTimer:
            timers_.KillTimer(kShowClockTimer);
            showClock = true;
            break;
        default:
            break;
    }
}

void PlayController::StatusTick() {
    if (window_.IsBugReportOpen()) {
        return;
    }
    if (screen_.IsValid() || screen_.Locate()) {
        noGameHintLogged_ = false;
        MonitorStep();
        const std::string unreadable = UnreadableText();
        SetState(unreadable.empty() ? "Monitoring game" : unreadable);
    } else if (screen_.HasWindow()) {
        noGameHintLogged_ = false;
        if (const int percent = UnreadableScalePercent(); percent > 0) {
            // The game was seen, at a page zoom or desktop scale that does not read: searching on
            // would not find it, the user can change it.
            if (adviceLogged_ != LocateFailure::kUnrecognised) {
                adviceLogged_ = LocateFailure::kUnrecognised;
                Log("cannot read the game: " +
                    UnreadableAdvice(LocateFailure::kUnrecognised, percent));
            }
            SetState(UnreadableStatus(LocateFailure::kUnrecognised, percent));
        } else {
            SetState(screen_.locator.zoomResetPending ? "searching for game area"
                                                      : "Searching for game area");
        }
    } else if (noGameHint_.empty()) {
        SetState("Game Not Found");
    } else {
        SetState(kNoGameHintText);
        if (!noGameHintLogged_) {
            noGameHintLogged_ = true;
            Log("game not found: " + noGameHint_);
        }
    }
}

void PlayController::PlayTick() {
    timers_.KillTimer(kPlayTimer);
    if (!playReady || executor_.Busy()) {
        return;  // the move in progress re-arms the play timer when it ends
    }
    if (window_.IsMenuOrDialogOpen()) {
        // Autoplay waits for the user to finish with the assistant's own menu or dialog.
        AfterPlayStep(0);
        return;
    }
    AutoPlayStep();
}

void PlayController::AfterPlayStep(uint32_t extraMs) {
    if (autoPlayOn_) {
        if (const WindowLoss loss = PlayWindowLoss(); loss != WindowLoss::kNone) {
            StopAutoPlayShowing(WindowLossStatus(loss), WindowLossAdvice(loss));
        } else if (!screen_.HasWindow()) {
            StopAutoPlayShowing(UnreadableStatus(LocateFailure::kNoWindow),
                                "the game window is gone");
        } else if (unreadableReadings_ >= kUnreadableStopSteps) {
            const LocateFailure why = screen_.locator.failure;
            // A page zoomed since the window was found shows the game at a size nothing reads,
            // or not at all; a cut-off or covered game is no matter of zoom.
            const bool zoomMayHelp = why == LocateFailure::kUnrecognised ||
                                     why == LocateFailure::kSearching ||
                                     why == LocateFailure::kNoAnchor;
            if (zoomMayHelp && !unreadableZoomReset_) {
                unreadableZoomReset_ = true;
                unreadableReadings_ = 0;
                Log("nothing is read: resetting the page zoom");
                screen_.ArmZoomReset();
            } else {
                StopAutoPlayShowing(UnreadableText(),
                                    std::to_string(unreadableReadings_) + " steps read nothing: " +
                                        UnreadableAdvice(why, UnreadableScalePercent()));
            }
        }
    }
    HoldToStop();
    if (autoPlayOn_) {
        // "Playing..." only over a game that is read: over an unreadable one the slot says why.
        const std::string unreadable = UnreadableText();
        SetState(unreadable.empty() ? "Playing..." : unreadable);
        timers_.SetTimer(kPlayTimer, PlayPeriod() + extraMs);
    }
}

void PlayController::HoldToStop() {
    const uint32_t now = Platform().Time().TickCount();
    if (!holdTimed_) {
        holdStartTime_ = now;
        holdTimed_ = true;
    }
    if (!IsPrimaryButtonDown() || !autoPlayOn_) {
        holdStartTime_ = now;
        return;
    }
    const Point p = Platform().InputDevice().CursorPos();
    const double dx = double(p.x) - double(holdPosition_.x);
    const double dy = double(p.y) - double(holdPosition_.y);
    if (std::sqrt(dx * dx + dy * dy) > kHoldSlackPixels) {
        holdPosition_ = p;
        holdStartTime_ = now;
    }
    if (uint32_t(now - holdStartTime_) >= kHoldToStopMs && !window_.IsAutoPlayButtonAt(p)) {
        StopAutoPlay("the mouse button was held down");
    }
}

void PlayController::Report(Step::Kind kind, const std::string& board, const MoveList& moves) {
    if (observer_) {
        observer_(Step{kind, board, moves});
    }
    if (!log_) {
        return;
    }
    static constexpr const char* kNames[] = {"monitor", "autoplay", "show hint", "play hint"};
    const std::string line =
        std::string(kNames[int(kind)]) + " board=" + board + " moves=" + Describe(moves) +
        " games=" + std::to_string(counters.games) + " tokens=" + std::to_string(counters.tokens) +
        " best=" + std::to_string(counters.best);
    // Watching an unchanged game would write a line every half second; only changes are news.
    if (kind == Step::Kind::kMonitor) {
        if (line == lastMonitorLine_) {
            return;
        }
        lastMonitorLine_ = line;
    }
    log_(line);
}

void PlayController::Log(const std::string& line) {
    if (log_) {
        log_(line);
    }
}

}  // namespace zibbo
