#pragma once

#include "platform/image.h"

namespace zibbo {

/// Scratch picture for the operations that grab a rectangle, look at it and drop it. Reusing one
/// buffer spares a fresh allocation (and its page faults) per search; one per thread, so a search
/// never sees another thread's grab.
Image& GrabBuffer();

}  // namespace zibbo
