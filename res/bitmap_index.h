#pragma once

// The table that res/CMakeLists.txt generates from res/bitmaps; private to zibbo_res.

#include <cstddef>
#include <span>

namespace zibbo::res_data {

// A function rather than a pointer and a size, so that the table is constant-initialised and
// usable even from other static initialisers.
struct BitmapEntry {
    int id;
    std::span<const unsigned char> (*bytes)();
};

/// Every embedded bitmap, in increasing resource number.
std::span<const BitmapEntry> AllBitmaps();

/// Every embedded 2x picture (a PNG file), in increasing resource number.
std::span<const BitmapEntry> AllDoubleBitmaps();

/// One size of an embedded icon (a PNG file).
struct IconEntry {
    int id;
    int size;
    std::span<const unsigned char> (*bytes)();
};

/// Every embedded icon size, by resource number and then size, both increasing.
std::span<const IconEntry> AllIcons();

}  // namespace zibbo::res_data
