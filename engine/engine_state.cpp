/*
 * Holds three process-wide values and a function that returns them to their starting state.
 */
#include "engine/engine_state.h"

namespace zibbo {

std::int32_t LastAction = 0;
bool RainbowSuspended = false;
std::vector<std::int32_t> RainbowReserve;

void ResetEngineState() {
    LastAction = 0;
    RainbowSuspended = false;
    RainbowReserve.clear();
}

}  // namespace zibbo
