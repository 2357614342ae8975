/*
 * Holds the run's counters and hold-to-stop state as plain globals, with one function that
 * restores them.
 */
#include "app/controller/play_state.h"

#include "screen/play_flags.h"

namespace zibbo {

bool PlayHintRunning = false;
int32_t GamesCount = 0;
int32_t TokensTotal = 0;
int32_t BestScore = 0;
bool GameEndArmed = true;
Point HoldPosition;
uint32_t HoldStartTime = 0;

void ResetPlayState() {
    AutoPlayOn = false;
    // Repeats the initializers above; change a default in both places.
    PlayHintRunning = false;
    GamesCount = 0;
    TokensTotal = 0;
    BestScore = 0;
    GameEndArmed = true;
    HoldPosition = {};
    HoldStartTime = 0;
}

}  // namespace zibbo
