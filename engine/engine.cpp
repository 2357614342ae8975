/*
 * Turns a board into clicks by testing its screen flags in a fixed order and, when none applies,
 * choosing a card. ChooseMove builds a Move, which collects positions and guards lastAction, and
 * hands it to the branch that answers. The card step first lets the rainbow search reserve cards
 * and then runs the chain search, which reads that reserve. lastAction links calls: a plus-two
 * remembered in one call can lead to an undo in a later one.
 */
#include "engine/engine.h"

#include <cstdlib>
#include <ctime>

#include "engine/board_queries.h"
#include "engine/card_search.h"
#include "engine/engine_state.h"
#include "settings/program_settings.h"

namespace zibbo {
namespace {

// Action codes for lastAction. ScreenFlag50 reads the plus-two code back to decide whether to
// undo.
constexpr std::int32_t kPlusTwoUsed = 36;
constexpr std::int32_t kWildUsed = 37;

// Serves for one answer: Choose and Done move the list out. displayOnly holds back lastAction
// alone, so CardStep changes the rainbow fields for a shown hint too.
class Move {
  public:
    Move(bool displayOnly, EngineMemory& memory) : displayOnly_(displayOnly), memory_(memory) {}

    /// Clicks `position` and remembers `code` as the last action.
    MoveList Choose(std::int32_t position, std::int32_t code) {
        list_.push_back(position);
        Remember(code);
        return std::move(list_);
    }
    MoveList Choose(std::int32_t position) { return Choose(position, position); }
    void Append(std::int32_t position) { list_.push_back(position); }
    void Remember(std::int32_t code) {
        if (!displayOnly_) {
            memory_.lastAction = code;
        }
    }
    MoveList Done() { return std::move(list_); }

  private:
    bool displayOnly_;
    EngineMemory& memory_;
    MoveList list_;
};

MoveList ScreenFlag50(const Board& board, const EngineMemory& memory, Move move) {
    // With three or more empty hand slots the plus-two power-up is worth more than the wild.
    const char first = CountEmptyHandSlots(board) >= 3 ? 'P' : 'W';
    const char second = first == 'P' ? 'W' : 'P';
    for (const char kind : {first, second}) {
        // A result of 0 means no such power-up, since their positions start at 36.
        if (const int slot = FindPowerUp(board, kind)) {
            return move.Choose(slot, kind == 'P' ? kPlusTwoUsed : kWildUsed);
        }
    }
    const bool undoShown = board[kUndoFlag] == 'X';
    // This click stays in the list whichever return follows, so with a grey wild present the
    // answer is undo, undo, wild.
    if (undoShown && memory.lastAction == kPlusTwoUsed) {
        move.Append(kUndoFlag);
    }
    if (undoShown) {
        if (const int greyWild = FindPowerUp(board, 'M')) {
            move.Append(kUndoFlag);
            move.Append(greyWild);
            return move.Done();
        }
    }
    return move.Choose(kScreenFlag50);
}

MoveList PickScreen(const Board& board, Move move) {
    // Drawn before the rows are looked at, so each call uses one random number even if no row
    // qualifies. Only the first cell of a row is tested: with r = 2 and the second row the first
    // to show 'C', the click is kPickGrid + 5.
    const int r = std::rand() % 3;
    for (const int rowStart : {kPickGrid, kPickGrid + 3, kPickGrid + 6}) {
        if (board[rowStart] == 'C') {
            return move.Choose(rowStart + r);
        }
    }
    return move.Choose(kPickScreenFlag);
}

MoveList CardStep(const Board& board, EngineMemory& memory, Move move) {
    if (CountCardSlots(board.Text().substr(0, kPlayRowEnd)) >= 8) {
        memory.rainbowSuspended = false;
    }
    // Must come before both searches: cards left from an earlier board would stay barred from
    // chains, even with the rainbow setting off.
    memory.rainbowReserve.clear();
    const bool rainbow = Settings().rainbow;
    if (rainbow) {
        if (const int card = PickRainbowCard(board, memory); card != -1) {
            return move.Choose(card, 0);
        }
    }
    if (const int card = PickChainStart(board, memory); card != -1) {
        return move.Choose(card, 0);
    }
    if (const int plusTwo = FindPowerUp(board, 'P')) {
        return move.Choose(plusTwo, kPlusTwoUsed);
    }
    if (const int wild = FindWildInHand(board)) {
        // Appended without Remember, so lastAction keeps its earlier value.
        move.Append(wild);
        return move.Done();
    }
    if (rainbow) {
        return move.Choose(kInPlayFlag);
    }
    move.Remember(0);
    return move.Done();
}

}  // namespace

// srand is process-wide, so constructing another Engine restarts the sequence for all users of
// rand.
void SeedRandom(unsigned seed) {
    std::srand(seed);
}

Engine::Engine() {
    SeedRandom(static_cast<unsigned>(std::time(nullptr)));
}

Engine::Engine(unsigned seed) {
    SeedRandom(seed);
}

MoveList Engine::ChooseMove(const Board& board, bool displayOnly) {
    Move move(displayOnly, memory);
    if (board[kScreenFlag50] == 'X') {
        return ScreenFlag50(board, memory, std::move(move));
    }
    for (const int flag : {kScreenFlag52, kPlayAgainFlag, kScreenFlag53}) {
        if (board[flag] == 'X') {
            return move.Choose(flag);
        }
    }
    if (board[kPickScreenFlag] == 'X') {
        return PickScreen(board, std::move(move));
    }
    for (const int flag : {kOkFlag, kScreenFlag56}) {
        if (board[flag] == 'X') {
            return move.Choose(flag);
        }
    }
    // Tested after the screen flags, so those are answered even when no game is in play.
    if (board[kInPlayFlag] == '.') {
        move.Remember(0);
        return move.Done();
    }
    return CardStep(board, memory, std::move(move));
}

}  // namespace zibbo
