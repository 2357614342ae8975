#pragma once

#include "engine/board.h"
#include "engine/engine_state.h"

namespace zibbo {

/// PickChainStart as the plain exhaustive search: every sequence of hand cards is walked with
/// ChainLength. Kept as the yardstick the fast search is compared with (tests, benchmark).
int PickChainStartReference(const Board& board, const EngineMemory& memory);

}  // namespace zibbo
