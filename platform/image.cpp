#include "platform/image.h"

#include <algorithm>
#include <cstring>

namespace zibbo {

void Image::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
    }
    stride_ = std::size_t(width_) * kBytesPerPixel;
    const std::size_t need = stride_ * std::size_t(height_);
    // resize() never shrinks capacity, so a steady capture size reuses the same pages.
    if (data_.size() < need) {
        data_.resize(need);
    }
}

void Image::Reset(int width, int height, Colour fill) {
    Reset(width, height);
    Fill(fill);
}

void Image::Fill(Colour c) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Set(x, y, c);
        }
    }
}

bool operator==(const Image& a, const Image& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) {
        return false;
    }
    for (int y = 0; y < a.height_; ++y) {
        for (int x = 0; x < a.width_; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace zibbo
