// The template search. It gives the answer of the plain search (find_bitmap_reference.cpp) on
// every input: the first position in scan order at which every template pixel is within the
// tolerance. What it changes is how fast a position is rejected: two "pivot" pixels of the
// template, chosen to be unlikely in the image, are tested first, eight or four positions at a
// time, and only positions that pass both are compared in full. The order in which the pixels of
// one position are tested cannot change whether that position matches, so the first match is the
// same.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "vision/imaging.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZIBBO_FIND_BITMAP_SSE2 1
#endif

namespace zibbo {

namespace {

constexpr int kBpp = Image::kBytesPerPixel;

// Below this many positions the whole search is cheaper than sampling the image for pivots.
constexpr int64_t kSamplePositions = 16384;
constexpr int kSampleGrid = 16;
constexpr int kMaxCandidateColours = 32;

bool PixelWithin(const uint8_t* a, const uint8_t* b, int tol) {
    return std::abs(a[0] - b[0]) <= tol && std::abs(a[1] - b[1]) <= tol &&
           std::abs(a[2] - b[2]) <= tol;
}

int ColourDistance(const uint8_t* a, const uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

struct Pivot {
    int dx = 0;
    int dy = 0;
    const uint8_t* colour = nullptr;  // points into the template
};

Pivot PivotAt(const Image& templ, int dx, int dy) {
    return {dx, dy, templ.Row(dy) + std::size_t(dx) * kBpp};
}

// Picks the two template pixels tested first. Without a look at the image: the top-left pixel
// and the pixel whose colour differs most from it, so that a flat area rarely passes both. For a
// large search the image is sampled and the two template colours it matches least often win.
void ChoosePivots(const Image& image, const Image& templ, int tol, int64_t positions, Pivot& p1,
                  Pivot& p2) {
    const int w = templ.Width();
    const int h = templ.Height();
    const int64_t pixels = int64_t(w) * h;
    const int64_t step = std::max<int64_t>(1, pixels / 256);

    p1 = PivotAt(templ, 0, 0);
    p2 = PivotAt(templ, w - 1, h - 1);
    int farthest = -1;
    for (int64_t i = 0; i < pixels; i += step) {
        const Pivot p = PivotAt(templ, int(i % w), int(i / w));
        const int d = ColourDistance(p.colour, p1.colour);
        if (d > farthest) {
            farthest = d;
            p2 = p;
        }
    }
    if (positions < kSamplePositions) {
        return;
    }

    std::array<Pivot, kMaxCandidateColours> candidates;
    int count = 0;
    for (int64_t i = 0; i < pixels && count < kMaxCandidateColours; i += step) {
        const Pivot p = PivotAt(templ, int(i % w), int(i / w));
        bool seen = false;
        for (int c = 0; c < count && !seen; ++c) {
            seen = ColourDistance(candidates[c].colour, p.colour) == 0;
        }
        if (!seen) {
            candidates[count++] = p;
        }
    }
    if (count < 2) {
        return;
    }
    std::array<int, kMaxCandidateColours> hits{};
    const int W = image.Width();
    const int H = image.Height();
    for (int sy = 0; sy < kSampleGrid; ++sy) {
        const uint8_t* row = image.Row(int((int64_t(2 * sy + 1) * H) / (2 * kSampleGrid)));
        for (int sx = 0; sx < kSampleGrid; ++sx) {
            const uint8_t* px =
                row + std::size_t((int64_t(2 * sx + 1) * W) / (2 * kSampleGrid)) * kBpp;
            for (int c = 0; c < count; ++c) {
                hits[c] += PixelWithin(px, candidates[c].colour, tol);
            }
        }
    }
    int best = 0;
    for (int c = 1; c < count; ++c) {
        if (hits[c] < hits[best]) {
            best = c;
        }
    }
    int second = best == 0 ? 1 : 0;
    for (int c = 0; c < count; ++c) {
        if (c != best && hits[c] < hits[second]) {
            second = c;
        }
    }
    p1 = candidates[best];
    p2 = candidates[second];
}

class Matcher {
  public:
    Matcher(const Image& image, const Image& templ, int tol)
        : image_(image), templ_(templ), tol_(tol) {
#ifdef ZIBBO_FIND_BITMAP_SSE2
        // The unused fourth byte of every pixel is given a tolerance of 255, so it never counts.
        tolv_ = _mm_set1_epi32(int(0xFF000000u | uint32_t(tol) * 0x010101u));
#endif
    }

    // Every template pixel within tolerance at (x, y).
    bool MatchesAt(int x, int y) const {
        const int w = templ_.Width();
        for (int row = 0; row < templ_.Height(); ++row) {
            const uint8_t* t = templ_.Row(row);
            const uint8_t* i = image_.Row(y + row) + std::size_t(x) * kBpp;
            int col = 0;
#ifdef ZIBBO_FIND_BITMAP_SSE2
            for (; col + 4 <= w; col += 4) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + col * kBpp));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + col * kBpp));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(Excess(a, b), _mm_setzero_si128())) !=
                    0xFFFF) {
                    return false;
                }
            }
#endif
            for (; col < w; ++col) {
                if (!PixelWithin(i + col * kBpp, t + col * kBpp, tol_)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool Search(const Pivot& p1, const Pivot& p2, Point& first) const {
        const int maxX = image_.Width() - templ_.Width();
        const int maxY = image_.Height() - templ_.Height();
#ifdef ZIBBO_FIND_BITMAP_SSE2
        const __m128i c1 = _mm_set1_epi32(int(LoadPixel(p1.colour)));
        const __m128i c2 = _mm_set1_epi32(int(LoadPixel(p2.colour)));
#endif
        for (int y = 0; y <= maxY; ++y) {
            const uint8_t* r1 = image_.Row(y + p1.dy) + std::size_t(p1.dx) * kBpp;
            const uint8_t* r2 = image_.Row(y + p2.dy) + std::size_t(p2.dx) * kBpp;
            int x = 0;
#ifdef ZIBBO_FIND_BITMAP_SSE2
            // Eight positions per step against the first pivot alone, which rejects nearly all
            // of them; the loads stay inside the rows because x + 7 <= maxX.
            for (; x + 7 <= maxX; x += 8) {
                const __m128i a = Load(r1 + x * kBpp);
                const __m128i b = Load(r1 + (x + 4) * kBpp);
                const __m128i zero = _mm_setzero_si128();
                const __m128i okA = _mm_cmpeq_epi32(Excess(a, c1), zero);
                const __m128i okB = _mm_cmpeq_epi32(Excess(b, c1), zero);
                if (_mm_movemask_epi8(_mm_or_si128(okA, okB)) == 0) {
                    continue;
                }
                if (Candidates(okA, r2, x, y, c2, first) ||
                    Candidates(okB, r2, x + 4, y, c2, first)) {
                    return true;
                }
            }
            for (; x + 3 <= maxX; x += 4) {
                const __m128i ok =
                    _mm_cmpeq_epi32(Excess(Load(r1 + x * kBpp), c1), _mm_setzero_si128());
                if (Candidates(ok, r2, x, y, c2, first)) {
                    return true;
                }
            }
#endif
            for (; x <= maxX; ++x) {
                if (PixelWithin(r1 + x * kBpp, p1.colour, tol_) &&
                    PixelWithin(r2 + x * kBpp, p2.colour, tol_) && MatchesAt(x, y)) {
                    first = {x, y};
                    return true;
                }
            }
        }
        return false;
    }

  private:
#ifdef ZIBBO_FIND_BITMAP_SSE2
    static __m128i Load(const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    // The four positions from x on whose lanes in `ok1` passed the first pivot: tests the second
    // pivot, then the whole template, in order of x; the first full match goes to `first`.
    bool Candidates(__m128i ok1, const uint8_t* r2, int x, int y, __m128i c2, Point& first) const {
        const __m128i ok2 = _mm_cmpeq_epi32(Excess(Load(r2 + x * kBpp), c2), _mm_setzero_si128());
        unsigned mask = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(ok1, ok2))));
        while (mask != 0) {
            const int lane = std::countr_zero(mask);
            mask &= mask - 1;
            if (MatchesAt(x + lane, y)) {
                first = {x + lane, y};
                return true;
            }
        }
        return false;
    }

    static uint32_t LoadPixel(const uint8_t* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    // Per byte: how far |a - b| exceeds the tolerance (0 where it does not).
    __m128i Excess(__m128i a, __m128i b) const {
        const __m128i diff = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
        return _mm_subs_epu8(diff, tolv_);
    }
    __m128i tolv_;
#endif
    const Image& image_;
    const Image& templ_;
    int tol_;
};

}  // namespace

bool FindBitmap(const Image& image, const Image& templ, Point& out, int tolerance) {
    if (image.Empty() || templ.Empty()) {
        return false;
    }
    const int W = image.Width();
    const int H = image.Height();
    const int w = templ.Width();
    const int h = templ.Height();
    if (w > W || h > H) {
        return false;
    }
    const int tol = tolerance;
    if (tol < 0) {
        return false;  // no difference is at most a negative tolerance
    }
    if (tol >= 255) {
        out = {w / 2, h / 2};  // every difference is, so the first position matches
        return true;
    }
    const int64_t positions = int64_t(W - w + 1) * (H - h + 1);
    Pivot p1;
    Pivot p2;
    ChoosePivots(image, templ, tol, positions, p1, p2);
    Point first;
    if (!Matcher(image, templ, tol).Search(p1, p2, first)) {
        return false;
    }
    out = {first.x + w / 2, first.y + h / 2};
    return true;
}

}  // namespace zibbo
