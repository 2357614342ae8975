#pragma once

// A test hook: puts a picture in place of a built-in bitmap for as long as the object lives, so
// that readers can be tested with synthetic templates. Only tests use it.

#include "platform/image.h"

namespace zibbo {

/// While it lives, LoadTemplateBitmap(resourceId) returns `picture` (an empty picture makes the
/// resource missing). Overrides of the same number stack: the newest living one is in force, in
/// whatever order they are destroyed.
class ScopedTemplateOverride {
  public:
    ScopedTemplateOverride(int resourceId, Image picture);
    ~ScopedTemplateOverride();
    ScopedTemplateOverride(const ScopedTemplateOverride&) = delete;
    ScopedTemplateOverride& operator=(const ScopedTemplateOverride&) = delete;

  private:
    int resourceId_;
    Image picture_;
};

}  // namespace zibbo
