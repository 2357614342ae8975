#include <map>
#include <mutex>
#include <string>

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
    std::map<int, Image> decoded;
    std::map<int, const Image*> overrides;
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
        return *o->second;
    }
    auto [it, inserted] = cache.decoded.try_emplace(resourceId);
    if (inserted) {
        const auto bytes = BitmapResource(resourceId);
        // A missing resource stays an empty image: it matches nothing and counts nothing.
        if (!bytes.empty()) {
            DecodeBmp(bytes, it->second, nullptr, "built-in bitmap " + std::to_string(resourceId));
        }
    }
    return it->second;
}

ScopedTemplateOverride::ScopedTemplateOverride(int resourceId, Image picture)
    : resourceId_(resourceId), picture_(std::move(picture)), previous_(nullptr) {
    TemplateCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const Image*& slot = cache.overrides[resourceId_];
    previous_ = slot;
    slot = &picture_;
}

ScopedTemplateOverride::~ScopedTemplateOverride() {
    TemplateCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (previous_) {
        cache.overrides[resourceId_] = previous_;
    } else {
        cache.overrides.erase(resourceId_);
    }
}

}  // namespace zibbo
