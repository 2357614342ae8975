#pragma once

// The play controller's process-wide values, kept for the whole run and never saved. Plain
// values touched only by the user-interface thread (AutoPlayOn lives with the executor, which
// reads it between clicks: screen/play_flags.h).

#include <cstdint>

#include "platform/geometry.h"

namespace zibbo {

/// True while Play Hint carries out its one move.
extern bool PlayHintRunning;
extern int32_t GamesCount;
extern int32_t TokensTotal;
extern int32_t BestScore;
/// The next play-again screen seen counts as the end of a game.
extern bool GameEndArmed;
/// Where the user's held button was last seen to rest (screen point), and since when (Clock ms).
extern Point HoldPosition;
extern uint32_t HoldStartTime;

/// Puts every value above (and AutoPlayOn) back to its state at process start.
void ResetPlayState();

}  // namespace zibbo
