#include "engine/card_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/board_queries.h"
#include "engine/engine_state.h"

namespace zibbo {
namespace {

// The reserve is empty unless the rainbow search is on, and this test runs at every step of the
// chain search.
using Reserve = std::vector<std::int32_t>;

inline bool IsReserved(const Reserve& reserve, int offset) {
    if (reserve.empty()) {
        return false;
    }
    return std::find(reserve.begin(), reserve.end(), offset) != reserve.end();
}

inline bool Match(int i, int j, std::string_view cards, const Reserve& reserve) {
    if (IsReserved(reserve, i) || IsReserved(reserve, j)) {
        return false;
    }
    if (!IsCardSlot(cards, j)) {
        return false;
    }
    // Callers test i themselves; this only keeps a stray offset from reading past the text.
    if (i < 0 || static_cast<std::size_t>(i) + 2 >= cards.size()) {
        return false;
    }
    return cards[i] == cards[j] || cards[i + 1] == cards[j] || cards[i] == cards[j + 1] ||
           cards[i + 1] == cards[j + 1] || cards[i + 2] == cards[j + 2] || cards[i + 2] == 'W' ||
           cards[j + 2] == 'W';
}

// The chain search's working text in a fixed buffer, so the private copy that every level of the
// search takes allocates nothing. The search never reads past offset 25, so a longer text loses
// nothing by being cut at 27.
struct WorkText {
    static constexpr std::size_t kCapacity = kHandRowEnd + 3;

    explicit WorkText(std::string_view text) : size(std::min(text.size(), kCapacity)) {
        std::copy_n(text.begin(), size, chars.begin());
    }
    std::string_view View() const { return {chars.data(), size}; }

    std::array<char, kCapacity> chars{};
    std::size_t size;
};

int Chain(WorkText cards, int a, int b, const Reserve& reserve) {
    for (int k = std::max(a, 0); k < a + 3 && static_cast<std::size_t>(k) < cards.size; ++k) {
        cards.chars[k] = '.';
    }
    const std::string_view view = cards.View();
    int o = b;
    while (o < kHandRowEnd && !IsCardSlot(view, o)) {
        o += 3;
    }
    int best = 0;
    if (o < kHandRowEnd) {
        for (int k = kHandRow; k < kHandRowEnd; k += 3) {
            if (k != o && Match(o, k, view, reserve)) {
                best = std::max(best, Chain(cards, o, k, reserve));
            }
        }
    }
    return best + 1;
}

}  // namespace

bool CardsMatch(int i, int j, std::string_view cards, const EngineMemory& memory) {
    return Match(i, j, cards, memory.rainbowReserve);
}

int ChainLength(std::string cards, int a, int b, const EngineMemory& memory) {
    return Chain(WorkText(cards), a, b, memory.rainbowReserve);
}

std::string ClearHandWilds(std::string_view text) {
    std::string copy(text);
    for (std::size_t position = kHandRow + 2; position < kHandRowEnd && position < copy.size();
         position += 3) {
        if (copy[position] == 'W') {
            copy[position] = '.';
        }
    }
    return copy;
}

namespace {

// The longest chains among the hand cards, found once per board. Which card may follow which
// depends only on the two cards (and the rainbow reserve), never on the cards played before, so
// the plain search's answer for "the chain goes on from card v, with the cards in `used` played"
// is the same wherever that state comes up; it is computed once and remembered. Eight cards give
// at most 8 x 2^8 states instead of 8! sequences, with exactly the plain search's results.
class ChainTable {
  public:
    ChainTable(const WorkText& work, const Reserve& reserve) {
        for (int v = 0; v < kSlots; ++v) {
            if (!IsCardSlot(work.View(), 3 * v)) {
                continue;
            }
            for (int k = 0; k < kSlots; ++k) {
                if (k != v && Match(3 * v, 3 * k, work.View(), reserve)) {
                    follows_[v] |= uint8_t(1u << k);
                }
            }
        }
    }

    // What the plain search's Chain(work, a, v) returns when the cards in `used` (v among them)
    // have been played: 1 for v itself plus the longest run of unplayed cards that follows it.
    int Length(unsigned used, int v) {
        int8_t& known = memory_[used][v];
        if (known != 0) {
            return known;
        }
        int best = 0;
        for (unsigned next = follows_[v] & ~used; next != 0; next &= next - 1) {
            const int k = std::countr_zero(next);
            best = std::max(best, Length(used | (1u << k), k));
        }
        known = int8_t(best + 1);
        return known;
    }

  private:
    static constexpr int kSlots = kHandRowEnd / 3;
    std::array<uint8_t, kSlots> follows_{};
    std::array<std::array<int8_t, kSlots>, 1 << kSlots> memory_{};
};

}  // namespace

int PickChainStart(const Board& board, const EngineMemory& memory) {
    const std::string_view text = board.Text();
    std::string hand = ClearHandWilds(text.substr(kHandRow, kHandRowEnd));
    for (int slot = kPlayRowEnd - 3; slot >= kPlayRow; slot -= 3) {
        if (IsCardSlot(text, slot)) {
            hand.append(text.substr(slot, 3));
            break;
        }
    }
    const WorkText work(hand);
    const bool anchored = work.size > kHandRowEnd;
    ChainTable chains(work, memory.rainbowReserve);

    // The same order of starts and the same strict comparison as the plain search, so ties go
    // the same way.
    int best = 0;
    int start = -1;
    for (int i = kHandRow; i < kHandRowEnd; i += 3) {
        if (!IsCardSlot(work.View(), i)) {
            continue;
        }
        const int v = i / 3;
        if (anchored) {
            // The play-row card is the one tested for being a card; the hand card i is the one
            // that follows it.
            if (CardsMatch(i, kPlayRow, work.View(), memory)) {
                const int c = chains.Length(1u << v, v);
                if (c > best) {
                    best = c;
                    start = i;
                }
            }
            continue;
        }
        for (int j = kHandRow; j < kHandRowEnd; j += 3) {
            if (j != i && CardsMatch(i, j, work.View(), memory)) {
                const int k = j / 3;
                const int c = chains.Length((1u << v) | (1u << k), k);
                if (c > best) {
                    best = c;
                    start = i;
                }
            }
        }
    }
    return start;
}

int PickRainbowCard(const Board& board, EngineMemory& memory) {
    std::vector<std::int32_t>& reserve = memory.rainbowReserve;
    if (memory.rainbowSuspended) {
        return -1;
    }
    const std::string_view text = board.Text();
    if (CountCardSlots(text.substr(kPlayRow, kPlayRowEnd - kPlayRow)) == 0 &&
        CountCardSlots(text.substr(kHandRow, kHandRowEnd)) < 7) {
        memory.rainbowSuspended = true;
        return -1;
    }
    const std::string_view s = text.substr(0, kPlayRowEnd);

    // The symbol that most cards of hand and play row share; the first such card decides ties.
    int chosen = -1;
    int most = 0;
    for (int i = 0; i < kPlayRowEnd; i += 3) {
        if (!IsCardSlot(s, i)) {
            continue;
        }
        int n = 0;
        for (int k = 0; k < kPlayRowEnd; k += 3) {
            if (IsCardSlot(s, k) && s[k + 2] == s[i + 2]) {
                ++n;
            }
        }
        if (n > most) {
            most = n;
            chosen = i;
        }
    }
    if (chosen < 0) {
        return -1;
    }
    const char symbol = s[chosen + 2];

    // Collect one card per new colour. A card that qualifies through its right colour still
    // records its left one, so a later card with that right colour qualifies again.
    std::string used;
    int count = 0;
    for (int i = 0; i < kPlayRowEnd; i += 3) {
        if (s[i + 2] != symbol) {
            continue;
        }
        const char left = s[i];
        const char right = s[i + 1];
        const bool leftNew = left != '.' && used.find(left) == std::string::npos;
        const bool rightNew = right != '.' && used.find(right) == std::string::npos;
        if (!leftNew && !rightNew) {
            continue;
        }
        used.push_back(left != '.' ? left : right);
        reserve.push_back(i);
        reserve.push_back(i + 1);
        reserve.push_back(i + 2);
        ++count;
    }

    if (count == 4) {
        const int t = LastCardSlot(s);
        if (t < kPlayRow || s[t + 2] == symbol) {
            for (std::size_t e = 0; e < reserve.size(); e += 3) {
                if (reserve[e] < kPlayRow) {
                    return reserve[e];
                }
            }
        } else {
            // Left colour against left colour and right against right only.
            for (std::size_t index = 0; index < reserve.size(); index += 3) {
                const int e = reserve[index];
                if (s[t] != '.' && s[e] == s[t]) {
                    return e;
                }
                if (s[t + 1] != '.' && s[e + 1] == s[t + 1]) {
                    return e;
                }
            }
        }
    }
    if (count == CountCardSlots(s) && !reserve.empty()) {
        reserve.clear();
    }
    return -1;
}

}  // namespace zibbo
