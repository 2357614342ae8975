#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/colour_precision.h"
#include "platform/platform.h"
#include "res/bitmap_resources.h"
#include "vision/bmp_codec.h"
#include "vision/imaging.h"
#include "vision/template_override.h"

namespace zibbo {
namespace {

// Decoded built-in bitmaps. std::map keeps every Image at a fixed address, which is what lets
// LoadTemplateBitmap hand out references that stay valid for the whole run.
struct TemplateCache {
    std::mutex mutex;
    // Per resource number and screen precision: a template is compared with captures, so it is
    // reduced to the bits the screen keeps, as a capture of it would be.
    std::map<std::pair<int, ColourPrecision>, Image> decoded;
    // Per resource number, the live overrides in order of creation; the last one is in force.
    std::map<int, std::vector<const Image*>> overrides;
};

TemplateCache& Cache() {
    static TemplateCache cache;
    return cache;
}

}  // namespace

const Image& LoadTemplateBitmap(int resourceId) {
    TemplateCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (auto o = cache.overrides.find(resourceId); o != cache.overrides.end()) {
        return *o->second.back();
    }
    const ColourPrecision precision = Platform().Screen().Precision();
    auto [it, inserted] = cache.decoded.try_emplace({resourceId, precision});
    if (inserted) {
        const auto bytes = BitmapResource(resourceId);
        // A missing resource stays an empty image: it matches nothing and counts nothing.
        if (!bytes.empty()) {
            DecodeBmp(bytes, it->second, nullptr, "built-in bitmap " + std::to_string(resourceId));
            ReduceImage(it->second, precision);
        }
    }
    return it->second;
}

ScopedTemplateOverride::ScopedTemplateOverride(int resourceId, Image picture)
    : resourceId_(resourceId), picture_(std::move(picture)) {
    TemplateCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.overrides[resourceId_].push_back(&picture_);
}

ScopedTemplateOverride::~ScopedTemplateOverride() {
    TemplateCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.overrides.find(resourceId_);
    if (it == cache.overrides.end()) {
        return;
    }
    // Whatever order the overrides end in, each takes only itself out.
    std::erase(it->second, &picture_);
    if (it->second.empty()) {
        cache.overrides.erase(it);
    }
}

}  // namespace zibbo
