#include "app/controller/play_controller.h"

#include <cmath>

#include "app/controller/counter_line.h"
#include "app/controller/play_state.h"
#include "engine/board.h"
#include "platform/platform.h"
#include "screen/locator_state.h"
#include "screen/play_flags.h"
#include "screen/window_finder.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

constexpr uint32_t kStatusPeriodMs = 500;
constexpr uint32_t kStatusAfterHintMs = 1000;
constexpr uint32_t kElapsedPeriodMs = 1000;
constexpr uint32_t kClockDelayMs = 60000;
constexpr uint32_t kHoldToStopMs = 3000;
constexpr double kHoldSlackPixels = 15.0;
// The locator sends the zoom reset to a window it has seen for this long; arming it as seen that
// long ago sends it at the next locate.
constexpr uint32_t kZoomResetDelayMs = 3000;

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
    timers_.SetTimer(kStatusTimer, kStatusPeriodMs);
    timers_.SetTimer(kShowClockTimer, kClockDelayMs);
}

uint32_t PlayController::PlayPeriod() const {
    return uint32_t((Settings().PlaySpeed + 5) * 100);
}

void PlayController::ToggleAutoPlay() {
    if (!AutoPlayOn && !screen_.Locate()) {
        Log("AutoPlay pressed, but the game is not found");
        return;
    }
    AutoPlayOn = !AutoPlayOn;
    ProgramSettings& settings = Settings();
    if (AutoPlayOn) {
        if (!PlayHintRunning) {
            // Off the button, so that a click the user makes next is not taken for another
            // press of AutoPlay.
            Input& input = Platform().InputDevice();
            const Point p = input.CursorPos();
            input.MoveMouse({p.x, p.y - 25});
        }
        timers_.KillTimer(kStatusTimer);
        timers_.SetTimer(kPlayTimer, PlayPeriod());
        ArmPlayTimeLimit();
        autoPlayStartTime = dateTime_.NowSeconds();
        timers_.SetTimer(kClockTimer, kElapsedPeriodMs);
        stall_.Reset();
        stalled_ = false;
    } else {
        timers_.SetTimer(kStatusTimer, kStatusPeriodMs);
        timers_.KillTimer(kPlayTimer);
        timers_.KillTimer(kPlayLimitTimer);
        timers_.KillTimer(kClockTimer);
    }
    // A limited play time means playing again until the limit.
    if (settings.PlayTime < 6 && !settings.AlwaysPlayAgain) {
        settings.AlwaysPlayAgain = true;
    }
    window_.UpdateAutoPlayButtons(AutoPlayOn);
    Log(AutoPlayOn ? "autoplay on" : "autoplay off");
}

void PlayController::StopAutoPlay(const char* why) {
    if (!AutoPlayOn) {
        return;
    }
    Log(std::string("stopping autoplay: ") + why);
    ToggleAutoPlay();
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
    if (!screen_.IsValid() || AutoPlayOn || !hintReady) {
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
    if (!screen_.IsValid() || AutoPlayOn || !playReady) {
        return;
    }
    timers_.KillTimer(kStatusTimer);
    playReady = false;
    PlayHintRunning = true;
    const std::string board = screen_.ReadBoard();
    window_.SetBoard(board);
    UpdateCounters(board);
    AutoPlayOn = true;  // the executor clicks only while this is set
    const MoveList moves = engine_.ChooseMove(Board(board), false);
    Report(Step::Kind::kPlayHint, board, moves);
    playReady = screen_.PerformMove(moves);
    AutoPlayOn = false;
    PlayHintRunning = false;
    timers_.SetTimer(kStatusTimer, kStatusAfterHintMs);
}

void PlayController::MonitorStep() {
    if (Settings().AlwaysHint) {
        if (!hintReady) {
            return;
        }
        hintReady = false;
        const std::string board = screen_.ReadBoard();
        window_.SetBoard(board);
        const MoveList moves = engine_.ChooseMove(Board(board), true);
        window_.SetHint(moves);
        UpdateCounters(board);
        Report(Step::Kind::kMonitor, board, moves);
        hintReady = true;
    } else {
        const std::string board = screen_.ReadBoard();
        window_.SetBoard(board);
        UpdateCounters(board);
        Report(Step::Kind::kMonitor, board, {});
    }
}

void PlayController::AutoPlayStep() {
    playReady = false;
    const std::string board = screen_.ReadBoard();
    window_.SetBoard(board);
    UpdateCounters(board);
    const MoveList moves = engine_.ChooseMove(Board(board), false);
    Report(Step::Kind::kAutoPlay, board, moves);
    // Only a move that is really clicked can stall: while the user holds the button, or the game
    // is lost, the executor clicks nothing, and without AlwaysPlayAgain it leaves 51 and 52 alone.
    const bool refused = !moves.empty() && !Settings().AlwaysPlayAgain &&
                         (moves.front() == 51 || moves.front() == 52);
    const bool clicks = screen_.IsValid() && !IsPrimaryButtonDown() && !refused;
    switch (clicks ? stall_.Observe(board, moves) : StallGuard::Action::kNone) {
        case StallGuard::Action::kNone:
            playReady = screen_.PerformMove(moves);
            break;
        case StallGuard::Action::kResetZoom:
            // The same click on the same board changed nothing several times: the page is most
            // likely zoomed. Reset the zoom as for a new window instead of clicking again.
            Log("the same move changes nothing: resetting the page zoom");
            ArmZoomReset();
            playReady = true;
            break;
        case StallGuard::Action::kStop:
            Log("the same move still changes nothing after the zoom reset; check that the page "
                "zoom is 100% and desktop scaling is off");
            playReady = true;
            stalled_ = true;
            SetState(kStallText);
            StopAutoPlay("clicks have no effect");
            return;
    }
    if (!Settings().AlwaysPlayAgain && IsBoard(board) &&
        board[std::size_t(kPlayAgainFlag)] == 'X') {
        StopAutoPlay("end of the game");
    }
}

void PlayController::ArmZoomReset() {
    ZoomResetPending = true;
    WindowSeenTime = Platform().Time().TickCount() - kZoomResetDelayMs;
    LastLocated = false;
}

void PlayController::UpdateCounters(const std::string& board) {
    if (!IsBoard(board)) {
        return;
    }
    if (board[std::size_t(kPlayAgainFlag)] == 'X') {
        if (GameEndArmed) {
            GameEndArmed = false;
            // A game shown in the left third of the window is not the user's own table.
            if (!AnchorInLeftThird) {
                GamesCount += 1;
            }
            int32_t t = screen_.ReadTokens();
            if (t < 0 || t >= 2000) {
                t = 0;
            }
            TokensTotal += t;
            ShowCounters();
            Log("game end: tokens " + std::to_string(t) +
                (AnchorInLeftThird ? " (not counted)" : ""));
        }
    } else if (!GameEndArmed && screen_.IsForeground()) {
        GameEndArmed = true;
    }
    if (board[std::size_t(kInPlayFlag)] == '.') {
        const int32_t b = screen_.ReadBest();
        if (b > BestScore && b >= 1 && b <= 149) {
            BestScore = b;
        }
        ShowCounters();
    }
}

void PlayController::ShowCounters() {
    window_.SetSkinText(kCounterSlot, FormatCounterLine(GamesCount, TokensTotal, BestScore));
}

void PlayController::SetState(const std::string& text) {
    window_.SetSkinText(kStateSlot, stalled_ ? std::string(kStallText) : text);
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
            Settings().AlwaysPlayAgain = false;
            Log("play time reached: autoplay ends with this game");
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
        SetState("Monitoring game");
        MonitorStep();
    } else if (screen_.HasWindow()) {
        noGameHintLogged_ = false;
        SetState(ZoomResetPending ? "searching for game area" : "Searching for game area");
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
    if (playReady) {
        AutoPlayStep();
    } else {
        MonitorStep();  // a play step is still running, inside the executor's waits
    }
    if (!screen_.HasWindow()) {
        StopAutoPlay("the game window is gone");
    }
    HoldToStop();
    if (screen_.FindGameWindow()) {
        SetState("Playing...");
    }
    if (AutoPlayOn) {
        timers_.SetTimer(kPlayTimer, PlayPeriod());
    }
}

void PlayController::HoldToStop() {
    const uint32_t now = Platform().Time().TickCount();
    if (!holdTimed_) {
        HoldStartTime = now;
        holdTimed_ = true;
    }
    if (!IsPrimaryButtonDown() || !AutoPlayOn) {
        HoldStartTime = now;
        return;
    }
    const Point p = Platform().InputDevice().CursorPos();
    const double dx = double(p.x) - double(HoldPosition.x);
    const double dy = double(p.y) - double(HoldPosition.y);
    if (std::sqrt(dx * dx + dy * dy) > kHoldSlackPixels) {
        HoldPosition = p;
        HoldStartTime = now;
    }
    if (uint32_t(now - HoldStartTime) >= kHoldToStopMs && !window_.IsAutoPlayButtonAt(p)) {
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
    const std::string line = std::string(kNames[int(kind)]) + " board=" + board +
                             " moves=" + Describe(moves) + " games=" + std::to_string(GamesCount) +
                             " tokens=" + std::to_string(TokensTotal) +
                             " best=" + std::to_string(BestScore);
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
