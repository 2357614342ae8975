#pragma once

// The built-in icons: the PNG files res/icons/<number>-<size>.png (square, <size> pixels, with an
// alpha channel), embedded into the executable like the bitmaps and looked up by resource number.

#include <cstdint>
#include <span>
#include <vector>

namespace zibbo {

/// The PNG bytes of icon `resourceId` at `size` x `size` pixels, valid for the whole run; an
/// empty span when there is no such icon or size.
std::span<const uint8_t> IconResource(int resourceId, int size);

/// The sizes stored for icon `resourceId`, increasing; empty when there is no such icon.
std::vector<int> IconResourceSizes(int resourceId);

}  // namespace zibbo
