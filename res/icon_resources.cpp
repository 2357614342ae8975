/*
 * Finds embedded icons by walking one table in which number and size together pick an entry.
 */
#include "res/icon_resources.h"

#include "bitmap_index.h"

namespace zibbo {

std::span<const uint8_t> IconResource(int resourceId, int size) {
    for (const auto& e : res_data::AllIcons()) {
        if (e.id == resourceId && e.size == size) {
            const auto bytes = e.bytes();
            return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        }
    }
    return {};
}

// Nothing is sorted here: the sizes increase only because the table orders them so within a
// number.
std::vector<int> IconResourceSizes(int resourceId) {
    std::vector<int> sizes;
    for (const auto& e : res_data::AllIcons()) {
        if (e.id == resourceId) {
            sizes.push_back(e.size);
        }
    }
    return sizes;
}

}  // namespace zibbo
