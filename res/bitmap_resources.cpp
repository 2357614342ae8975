/*
 * Looks up embedded pictures by resource number: both lookups share one binary search over their
 * own table and return a view of the entry's bytes, with nothing copied.
 */
#include "res/bitmap_resources.h"

#include <algorithm>

#include "bitmap_index.h"

namespace zibbo {

namespace {

std::span<const uint8_t> Find(std::span<const res_data::BitmapEntry> all, int resourceId) {
    // The search relies on increasing ids. It stops at the first id not below the request: with
    // 160 and 162 stored, 161 lands on 162, and the id check below makes that an empty span.
    const auto it =
        std::lower_bound(all.begin(), all.end(), resourceId,
                         [](const res_data::BitmapEntry& e, int id) { return e.id < id; });
    if (it == all.end() || it->id != resourceId) {
        return {};
    }
    const auto bytes = it->bytes();
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

std::span<const uint8_t> BitmapResource(int resourceId) {
    return Find(res_data::AllBitmaps(), resourceId);
}

std::span<const uint8_t> DoubleBitmapResource(int resourceId) {
    return Find(res_data::AllDoubleBitmaps(), resourceId);
}

std::vector<int> BitmapResourceIds() {
    std::vector<int> ids;
    for (const auto& e : res_data::AllBitmaps()) {
        ids.push_back(e.id);
    }
    return ids;
}

}  // namespace zibbo
