#pragma once

#include <array>

#include "platform/image.h"

namespace zibbo {

/// The symbols the board reader read from its card slots at the previous reading, with the
/// pictures it read them from. A slot whose picture has not changed reads the same: the keyed
/// glyph searches are most of a reading's own time, and between two steps of a game the picture
/// of most slots stays as it was. Comparing the small picture costs a fraction of one search.
class GlyphMemo {
  public:
    static constexpr int kSlots = 12;  // 8 hand slots, then 4 play slots

    /// The symbol of slot `slot` (0 to kSlots - 1) in `picture`: `read()` when the slot's
    /// picture differs from the one it last read, else what that gave.
    template <typename Read>
    char Symbol(int slot, const Image& picture, Read read) {
        Entry& entry = entries_[std::size_t(slot)];
        if (!entry.known || !(entry.picture == picture)) {
            entry.symbol = read();
            entry.picture = picture;  // reuses the entry's storage
            entry.known = true;
        }
        return entry.symbol;
    }

  private:
    struct Entry {
        Image picture;
        char symbol = '.';
        bool known = false;
    };
    std::array<Entry, kSlots> entries_;
};

}  // namespace zibbo
