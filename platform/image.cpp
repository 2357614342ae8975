/*
 * Manages the two places an image's pixels can live: its own vector, or memory held by someone
 * else and kept alive through a shared pointer. Reset is the way back to own storage, and copying,
 * clearing and filled resizing all go through it. Row addresses depend on the current base and
 * stride, so pointers from Row must be fetched again after a Reset, Show or assignment.
 */
#include "platform/image.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zibbo {

Image& Image::operator=(const Image& other) {
    // A self-copy would drop a borrowed view in Reset before its pixels were read.
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        MoveFrom(other);
    }
    return *this;
}

void Image::CopyFrom(const Image& other) {
    // Reset comes first, so this image lets go of any borrowed memory and gets a tight stride. The
    // source's stride may be wider, hence the copy row by row.
    Reset(other.width_, other.height_);
    const std::size_t bytes = std::size_t(width_) * kBytesPerPixel;
    for (int y = 0; y < height_; ++y) {
        std::memcpy(Row(y), other.Row(y), bytes);
    }
}

void Image::MoveFrom(Image& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    data_ = std::move(other.data_);
    // Leaves the source a valid empty image whose storage size agrees with its zero dimensions, so
    // its next Reset allocates afresh.
    other.data_.clear();
    view_ = std::exchange(other.view_, nullptr);
    keeper_ = std::move(other.keeper_);
}

void Image::Show(std::shared_ptr<void> keeper, uint8_t* pixels, int width, int height,
                 std::size_t stride) {
    if (!pixels || width <= 0 || height <= 0) {
        Clear();
        return;
    }
    // data_ is left alone: the image's own storage waits there for the next Reset.
    keeper_ = std::move(keeper);
    view_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;
}

void Image::Reset(int width, int height) {
    view_ = nullptr;
    keeper_.reset();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One zero side makes both zero, so all images sized here as empty compare equal.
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
    // Also guards the row writes below: after clipping, a rectangle wholly outside has no valid
    // top row. On a 10 x 10 image, (-2, 3, 4, 20) becomes columns 0 to 3 of rows 3 to 9, 16 bytes
    // per row.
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
            // Comparing through At ignores the unused fourth byte and any difference in stride, so
            // a borrowed image can equal an owned one.
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace zibbo
