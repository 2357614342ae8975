#pragma once

#include "engine/board.h"
#include "engine/engine_state.h"
#include "engine/move_list.h"

namespace zibbo {

/// Seeds the C library generator (srand) that the pick-grid choice and the click jitter draw
/// from, so a run can be replayed.
void SeedRandom(unsigned seed);

/// Turns one board into what to click next, remembering what it needs of earlier calls; the
/// `rainbow` setting is read at every call.
class Engine {
  public:
    /// Seeds the generator from the clock (seconds).
    Engine();
    /// Seeds the generator with `seed` instead.
    explicit Engine(unsigned seed);
    virtual ~Engine() = default;

    /// The move list for `board`. With `displayOnly` (a hint that is only shown) lastAction is
    /// left alone; everything else behaves the same as for a move that is carried out.
    virtual MoveList ChooseMove(const Board& board, bool displayOnly);

    /// What the engine remembers between calls.
    EngineMemory memory;
};

}  // namespace zibbo
