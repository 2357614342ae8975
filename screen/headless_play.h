#pragma once

// A play loop without a window: read the board, count, choose with the engine, click. It stands
// in for the main window's play timer in the demo and the end-to-end tests, with the same order
// of steps and the same counting rules.

#include <string>

#include "engine/engine.h"
#include "engine/move_list.h"
#include "screen/game_screen.h"

namespace zibbo {

struct PlayStep {
    /// The board state string read at the start of the step.
    std::string board;
    /// What the engine chose and the executor then clicked (as far as AutoPlayOn allowed).
    MoveList moves;
};

class HeadlessPlayer {
  public:
    HeadlessPlayer(GameScreen& screen, Engine& engine) : screen_(screen), engine_(engine) {}

    /// Locates until the game is found, at most `calls` times (six cover the whole window).
    bool FindGame(int calls = 6);

    /// One autoplay step: read, count, choose, click. The caller sets AutoPlayOn and waits
    /// (PlaySpeed + 5) x 100 ms between steps.
    PlayStep Step();

    /// The two halves of a step, for a caller that decides between them (to stop at the end
    /// screen, say): Read reads and counts; Play chooses for that board and clicks.
    std::string Read();
    MoveList Play(const std::string& board);

    /// Counts a finished game once per end screen, its tokens, and the best score, from a board
    /// just read.
    void UpdateCounters(const std::string& board);

    int games = 0;
    int tokens = 0;
    int best = 0;

  private:
    GameScreen& screen_;
    Engine& engine_;
    bool gameEndArmed_ = true;
};

}  // namespace zibbo
