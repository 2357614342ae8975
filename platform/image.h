#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"

namespace zibbo {

/// The project's pixel buffer: 32 bits per pixel in blue, green, red, unused byte order (BGRX,
/// the X server's own TrueColor layout, so a capture is a row copy), rows top-down (row 0 is the
/// top of the picture), `stride` bytes per row (at least 4 * width). An image of width or height
/// 0 is empty: it matches nothing and counts nothing.
///
/// The storage is kept across Reset() calls of the same or smaller size, so a caller that
/// captures into the same Image every step touches no fresh memory.
///
/// An image may instead show pixels someone else holds (a capture backend's shared-memory
/// segment, see ScreenPixels::CaptureInPlace): it keeps that memory alive while it shows it and
/// goes back to its own storage at the next Reset(). A copy of such an image owns its pixels.
class Image {
  public:
    static constexpr int kBytesPerPixel = 4;

    Image() = default;
    Image(int width, int height) { Reset(width, height); }
    Image(int width, int height, Colour fill) { Reset(width, height, fill); }
    Image(const Image& other) { CopyFrom(other); }
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept { MoveFrom(other); }
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    /// Shows `width` x `height` pixels in this layout at `pixels`, `stride` bytes per row,
    /// keeping `keeper` (the owner of that memory) alive until the image shows something else.
    void Show(std::shared_ptr<void> keeper, uint8_t* pixels, int width, int height,
              std::size_t stride);
    /// Whether the image shows pixels held elsewhere (see Show).
    bool Borrowed() const { return view_ != nullptr; }

    /// Resizes to width x height (negative counts as 0). Pixel content is unspecified afterwards
    /// unless `fill` is given.
    void Reset(int width, int height);
    void Reset(int width, int height, Colour fill);
    void Clear() { Reset(0, 0); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Stride() const { return stride_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    uint8_t* Row(int y) { return Base() + std::size_t(y) * stride_; }
    const uint8_t* Row(int y) const { return Base() + std::size_t(y) * stride_; }

    /// Colour (0x00BBGGRR) of the pixel at (x, y); the caller keeps (x, y) inside the image.
    Colour At(int x, int y) const {
        const uint8_t* p = Row(y) + std::size_t(x) * kBytesPerPixel;
        return MakeColour(p[2], p[1], p[0]);
    }
    void Set(int x, int y, Colour c) {
        uint8_t* p = Row(y) + std::size_t(x) * kBytesPerPixel;
        p[0] = BlueOf(c);
        p[1] = GreenOf(c);
        p[2] = RedOf(c);
        p[3] = 0;
    }
    void Fill(Colour c);
    /// Fills the half-open area [left, right) x [top, bottom), cut to the image.
    void FillRect(int left, int top, int right, int bottom, Colour c);

    friend bool operator==(const Image& a, const Image& b);

  private:
    uint8_t* Base() { return view_ ? view_ : data_.data(); }
    const uint8_t* Base() const { return view_ ? view_ : data_.data(); }
    void CopyFrom(const Image& other);
    void MoveFrom(Image& other) noexcept;

    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<uint8_t> data_;
    uint8_t* view_ = nullptr;       // pixels shown from elsewhere, or null
    std::shared_ptr<void> keeper_;  // keeps view_ alive
};

}  // namespace zibbo
