#pragma once

#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/engine_state.h"

namespace zibbo {

// The two searches that pick a card during play. The chain search works on a working text:
// the hand row with its wilds cleared (24 characters), plus, when the play row holds a card,
// a copy of the rightmost one at 24..26 (27 characters, "anchored").

/// May the card at offset j follow the card at offset i of `cards`? Never when i or j is in
/// the memory's rainbowReserve (compared as offsets, whatever board position they stand for) or
/// when j holds no card; otherwise when a colour of one equals a colour of the other, the symbols
/// are equal, or either symbol is wild. Colours '.' count as equal. Offset i is not tested for a
/// card.
bool CardsMatch(int i, int j, std::string_view cards, const EngineMemory& memory);

/// Number of cards in the longest sequence that starts with card b right after card a, where
/// every card may follow the one before and none is used twice (at least 1). Exhaustive search.
int ChainLength(std::string cards, int a, int b, const EngineMemory& memory);

/// Copy of `text` with the wild symbols of the hand row ('W' at 2, 5, ..., 23) set to '.', so
/// wilds never take part in a chain.
std::string ClearHandWilds(std::string_view text);

/// The hand slot offset (0, 3, ..., 21) that starts the longest chain, the leftmost on ties, or
/// -1. Without a play-row card a hand card must be followed by another to count.
int PickChainStart(const Board& board, const EngineMemory& memory);

/// The card slot offset (0 to 30) to play towards a set of four cards of one symbol in four
/// colours, or -1. Fills the memory's rainbowReserve with the cards it collects; may set
/// rainbowSuspended.
int PickRainbowCard(const Board& board, EngineMemory& memory);

}  // namespace zibbo
