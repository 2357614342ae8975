#pragma once

// Pictures brought to another size without a toolkit, for a window drawn larger than its 96-DPI
// self: each target pixel averages the source pixels under it with a tent-shaped weight, as wide
// as one target pixel when shrinking (the 2x art at 1.5) and as one source pixel when enlarging
// (the 1x art at 1.25), so the edges and captions stay even instead of doubling every few pixels.

#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo {

/// Brings pictures to other sizes, keeping its working rows from one picture to the next (a
/// window that scales its board view at every paint touches no fresh memory for it).
class SmoothScaler {
  public:
    /// `source` brought to `size` into `out` (re-made only when its size differs, so a kept
    /// `out` costs no allocation either). A picture of the same size is copied; an empty source
    /// or size gives an empty `out`.
    void Scale(const Image& source, Size size, Image& out);

  private:
    std::vector<int> rows_;
};

/// The same with a scaler of its own, for a picture scaled once.
void SmoothScale(const Image& source, Size size, Image& out);

}  // namespace zibbo
