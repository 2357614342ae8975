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
    FillRect(0, 0, width_, height_, c);
}

void Image::FillRect(int left, int top, int right, int bottom, Colour c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) {
        return;
    }
    // One row pixel by pixel, the others copied from it: filling a whole capture is a hot path
    // of the fake desktop.
    for (int x = left; x < right; ++x) {
        Set(x, top, c);
    }
    const std::size_t offset = std::size_t(left) * kBytesPerPixel;
    const std::size_t bytes = std::size_t(right - left) * kBytesPerPixel;
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(Row(y) + offset, Row(top) + offset, bytes);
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
