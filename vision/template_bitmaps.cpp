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
#include "vision/keyed_template.h"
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
    // Two-colour reductions of built-in bitmaps, with whether any pixel took the key colour.
    struct KeyedKey {
        int resourceId;
        ColourPrecision precision;
        Colour key;
        Colour other;
        int tolerance;
        auto operator<=>(const KeyedKey&) const = default;
    };
    std::map<KeyedKey, std::pair<Image, bool>> keyed;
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

bool KeyedTemplate(int resourceId, Colour keyColour, Colour otherColour, int tolerance,
                   const Image*& out, Image& scratch) {
    TemplateCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.overrides.count(resourceId)) {
            out = &scratch;
            const Image& picture = *cache.overrides[resourceId].back();
            return KeyColorFilter(picture, keyColour, otherColour, scratch, tolerance);
        }
        const TemplateCache::KeyedKey key{resourceId, Platform().Screen().Precision(), keyColour,
                                          otherColour, tolerance};
        if (auto it = cache.keyed.find(key); it != cache.keyed.end()) {
            out = &it->second.first;
            return it->second.second;
        }
    }
    // Outside the lock: LoadTemplateBitmap takes it itself.
    const Image& picture = LoadTemplateBitmap(resourceId);
    std::pair<Image, bool> made;
    made.second = KeyColorFilter(picture, keyColour, otherColour, made.first, tolerance);
    std::lock_guard lock(cache.mutex);
    auto [it, inserted] = cache.keyed.try_emplace(
        {resourceId, Platform().Screen().Precision(), keyColour, otherColour, tolerance},
        std::move(made));
    out = &it->second.first;
    return it->second.second;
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
