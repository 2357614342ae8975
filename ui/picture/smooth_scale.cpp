/*
 * Resizes a picture in two passes, first across and then down, using integer weights worked out
 * beforehand. TapsFor lists, for each target column or row, the source pixels it draws on and
 * their shares; Scale applies one list per direction. The sums between the passes stay unrounded
 * in rows_, so rounding to bytes happens once, at the end. Since rows_ is shared by successive
 * calls, one scaler must not be used by two threads at once.
 */
#include "ui/picture/smooth_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zibbo {

namespace {

// The source pixels one target pixel takes, with weights summing to 1 << kShift.
struct Taps {
    // Index of the first source pixel; weights[k] belongs to pixel first + k.
    int first = 0;
    std::vector<int> weights;
};
constexpr int kShift = 14;

std::vector<Taps> TapsFor(int from, int to) {
    std::vector<Taps> all(static_cast<std::size_t>(to));
    const double ratio = double(from) / to;
    for (int i = 0; i < to; ++i) {
        int first = 0;
        std::vector<double> raw;
        double centre = 0;
        // From 3 pixels to 2 the ratio is 1.5. Target 0 covers 0 to 1.5, so it takes all of pixel
        // 0 and half of pixel 1, weights 10923 and 5461 out of 16384.
        if (ratio >= 1) {
            // Shrinking: each source pixel by the part of it the target pixel covers.
            const double a = i * ratio;
            const double b = (i + 1) * ratio;
            // The middle of the covered span as a pixel index; the 0.5 is there because pixel n
            // has its centre at n + 0.5.
            centre = (a + b) / 2 - 0.5;
            first = static_cast<int>(std::floor(a));
            // The small margin keeps a rounding error in b, just above a whole number, from adding
            // a pixel with practically no share.
            for (int s = first; s < b - 1e-9; ++s) {
                raw.push_back(std::min(b, s + 1.0) - std::max(a, double(s)));
            }
        } else {
            // Enlarging: between the two nearest source pixels, by distance.
            centre = (i + 0.5) * ratio - 0.5;
            // Floor and not a cast, because the centre can be negative. From 2 pixels to 4, target
            // 0 has its centre at -0.25, which must give first = -1 and f = 0.75; a cast would
            // give 0.
            first = static_cast<int>(std::floor(centre));
            const double f = centre - first;
            raw = {1 - f, f};
        }
        double sum = 0;
        for (const double w : raw) {
            sum += w;
        }
        // Past an edge the edge pixel stands in, so the border keeps its full colour.
        Taps& taps = all[std::size_t(i)];
        taps.first = std::clamp(first, 0, from - 1);
        const int last = std::clamp(first + static_cast<int>(raw.size()) - 1, 0, from - 1);
        // Sized after clamping, so it can be shorter than raw. In that 2 to 4 case pixels -1 and 0
        // both become pixel 0 and one weight remains.
        taps.weights.assign(std::size_t(last - taps.first + 1), 0);
        int total = 0;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const int s = std::clamp(first + int(k), 0, from - 1);
            const int w = static_cast<int>(std::lround(raw[k] / sum * (1 << kShift)));
            // Added, not assigned, since several raw entries can land on the same edge pixel.
            taps.weights[std::size_t(s - taps.first)] += w;
            total += w;
        }
        // Rounding leftovers go to the nearest pixel: a flat colour stays exactly that colour.
        const int nearest = std::clamp(static_cast<int>(std::lround(centre)), taps.first, last);
        // From 3 pixels to 1 each share rounds to 5461, which makes 16383; the missing 1 goes to
        // the middle pixel.
        taps.weights[std::size_t(nearest - taps.first)] += (1 << kShift) - total;
    }
    return all;
}

}  // namespace

void SmoothScaler::Scale(const Image& source, Size size, Image& out) {
    if (source.Empty() || size.width <= 0 || size.height <= 0) {
        out.Clear();
        return;
    }
    // `out` gets its new size before any source pixel is read, so `source` and `out` must be
    // separate images.
    if (out.Width() != size.width || out.Height() != size.height) {
        out.Reset(size.width, size.height);
    }
    if (source.Width() == size.width && source.Height() == size.height) {
        for (int y = 0; y < size.height; ++y) {
            std::copy_n(source.Row(y), std::size_t(size.width) * Image::kBytesPerPixel, out.Row(y));
        }
        return;
    }
    const std::vector<Taps> across = TapsFor(source.Width(), size.width);
    const std::vector<Taps> down = TapsFor(source.Height(), size.height);
    // Across first, into rows of the target's width and the source's height, then down.
    std::vector<int>& wide = rows_;
    // Values left from an earlier picture do no harm: the across pass writes each entry before the
    // down pass reads it.
    wide.resize(std::size_t(source.Height()) * std::size_t(size.width) * 3);
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* row = source.Row(y);
        int* to = wide.data() + std::size_t(y) * std::size_t(size.width) * 3;
        for (int x = 0; x < size.width; ++x, to += 3) {
            const Taps& t = across[std::size_t(x)];
            int b = 0, g = 0, r = 0;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const uint8_t* p = row + (std::size_t(t.first) + k) * Image::kBytesPerPixel;
                // Fits an int: the weights sum to 1 << 14, so a channel reaches at most 255 *
                // 16384 = 4177920.
                b += p[0] * t.weights[k];
                g += p[1] * t.weights[k];
                r += p[2] * t.weights[k];
            }
            to[0] = b;
            to[1] = g;
            to[2] = r;
        }
    }
    // Both passes multiply by 1 << 14, so the value carries 28 fraction bits; adding half of that
    // before the shift rounds to the nearest byte. The sum can reach 255 * 2^28, too large for 32
    // bits, hence long long.
    const auto channel = [](long long value) {
        return static_cast<uint8_t>(
            std::clamp<long long>((value + (1LL << (2 * kShift - 1))) >> (2 * kShift), 0, 255));
    };
    for (int y = 0; y < size.height; ++y) {
        const Taps& t = down[std::size_t(y)];
        uint8_t* to = out.Row(y);
        for (int x = 0; x < size.width; ++x, to += Image::kBytesPerPixel) {
            long long b = 0, g = 0, r = 0;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const int* p =
                    wide.data() + ((std::size_t(t.first) + k) * std::size_t(size.width) + x) * 3;
                b += static_cast<long long>(p[0]) * t.weights[k];
                g += static_cast<long long>(p[1]) * t.weights[k];
                r += static_cast<long long>(p[2]) * t.weights[k];
            }
            to[0] = channel(b);
            to[1] = channel(g);
            to[2] = channel(r);
            to[3] = 0;
        }
    }
}

void SmoothScale(const Image& source, Size size, Image& out) {
    SmoothScaler().Scale(source, size, out);
}

}  // namespace zibbo
