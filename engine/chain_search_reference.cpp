/*
 * Tries each hand card as the start of a chain, measures every continuation with ChainLength and
 * keeps the start of the longest.
 */
#include "engine/chain_search_reference.h"

#include <string>

#include "engine/board_queries.h"
#include "engine/card_search.h"

namespace zibbo {

int PickChainStartReference(const Board& board, const EngineMemory& memory) {
    const std::string_view text = board.Text();
    std::string work = ClearHandWilds(text.substr(kHandRow, kHandRowEnd));
    // Searching from the right finds the rightmost card. It lands at 24 whichever slot it came
    // from: a card at 27 with 30 empty is copied to 24..26.
    for (int slot = kPlayRowEnd - 3; slot >= kPlayRow; slot -= 3) {
        if (IsCardSlot(text, slot)) {
            work.append(text.substr(slot, 3));
            break;
        }
    }
    const bool anchored = work.size() > std::size_t(kHandRowEnd);

    int best = 0;
    int start = -1;
    for (int i = kHandRow; i < kHandRowEnd; i += 3) {
        if (!IsCardSlot(work, i)) {
            continue;
        }
        if (anchored) {
            if (CardsMatch(i, kPlayRow, work, memory)) {
                const int c = ChainLength(work, kPlayRow, i, memory);
                // The strict comparison keeps the leftmost start on ties.
                if (c > best) {
                    best = c;
                    start = i;
                }
            }
            continue;
        }
        for (int j = kHandRow; j < kHandRowEnd; j += 3) {
            if (j != i && CardsMatch(i, j, work, memory)) {
                // The length counts from j and leaves out i. That is one less for every start, so
                // the comparison still holds.
                const int c = ChainLength(work, i, j, memory);
                if (c > best) {
                    best = c;
                    start = i;
                }
            }
        }
    }
    return start;
}

}  // namespace zibbo
