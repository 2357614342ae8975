#include "vision/game_scale.h"

#include "vision/imaging.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zibbo {
namespace {

// The anchor as the game draws it, in game pixels relative to the anchor point (X, Y): the dark
// score bar beside it covers X + 36 to X + 205 and Y - 12 to Y + 12, on every screen (with a
// yellow bar or a knob at the anchor point itself).
constexpr int kDarkLeft = 36;
constexpr int kDarkTop = -12;
constexpr int kDarkWidth = 170;
constexpr int kDarkHeight = 25;
// The part of the game picture around the anchor whose pixel edges give the phase: inside the
// game's own area, away from anything the browser draws at its own resolution.
constexpr Rect kGameArea{-560, -70, 220, 430};
// Game pixels along which an edge must run to give the phase: shorter than the game's cards,
// panels, bars and the marks on them, longer than most strokes of the text the browser draws.
constexpr double kLongEdge = 8.0;
// Edges that break a tie between two phases: as long as the strokes of the game's digits.
constexpr double kShortEdge = 4.0;

// The scales browsers draw at. Chromium draws at its page zoom step times the desktop scale.
// Firefox keeps a whole number of its 60 units per CSS pixel in each device pixel, rounding
// 60 / desktop scale and then that divided by its page zoom, so it draws at 60 over the result:
// desktop scale 1.1 is 12/11 (60/55), page zoom 170 % is 12/7 (60/35) and 133 % is 4/3. One is
// left out: the readers read that without any measuring.
constexpr double kChromiumZooms[] = {0.25, 1.0 / 3, 0.5,  2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                     1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
constexpr double kFirefoxZooms[] = {0.3,  0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.2,
                                    1.33, 1.5, 1.7,  2.0, 2.4, 3.0, 4.0, 5.0};
constexpr double kDesktopScales[] = {1.0, 1.1, 1.2, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};
constexpr double kFirefoxUnitsPerPixel = 60.0;

double FirefoxScale(double zoom, double desktop) {
    const double atFullZoom = std::max(1.0, std::floor(kFirefoxUnitsPerPixel / desktop + 0.5));
    return kFirefoxUnitsPerPixel / std::max(1.0, std::floor(atFullZoom / zoom + 0.5));
}

bool DarkBar(Colour c) {
    return std::abs(RedOf(c) - 33) <= 4 && std::abs(GreenOf(c) - 33) <= 4 &&
           std::abs(BlueOf(c) - 33) <= 4;
}

// The dark score bar as found in the window.
struct SeenBar {
    int left = 0, top = 0, width = 0, height = 0;
};

// Whether the dark pixel at (x, y), the first of a run along its row, belongs to a dark bar of
// the score bar's proportions; fills `seen` when it does. `bottom` receives the last row of the
// dark run down column x through y: the answer is the same from every row of that run.
bool BarAt(const Image& image, int x, int y, SeenBar& seen, int& bottom) {
    int top = y;
    while (top > 0 && DarkBar(image.At(x, top - 1))) {
        --top;
    }
    bottom = y;
    while (bottom + 1 < image.Height() && DarkBar(image.At(x, bottom + 1))) {
        ++bottom;
    }
    const int height = bottom - top + 1;
    if (height < 6) {
        return false;
    }
    // Along the bar's top row, which carries no text: as long as the bar is, to its end.
    if (x > 0 && DarkBar(image.At(x - 1, top))) {
        return false;
    }
    int right = x;
    while (right + 1 < image.Width() && DarkBar(image.At(right + 1, top))) {
        ++right;
    }
    const int width = right - x + 1;
    // 170 x 25: within a pixel or two of that shape at any scale.
    if (std::abs(width * kDarkHeight - height * kDarkWidth) > 3 * kDarkWidth) {
        return false;
    }
    // Dark down its left and right edges, so not the corner of some larger dark area.
    if (!DarkBar(image.At(right, bottom)) ||
        (right + 1 < image.Width() && DarkBar(image.At(right + 1, (top + bottom) / 2))) ||
        (top > 0 && DarkBar(image.At((x + right) / 2, top - 1)))) {
        return false;
    }
    seen = {x, top, width, height};
    return true;
}

// A scale a browser draws at. `stretched`: only Firefox draws at it. Firefox rounds its scale to
// a whole number of its units per device pixel (12/11 for 1.1), which times the game's size is
// rarely a whole number of pixels, so it stretches the game's picture onto the whole pixels
// nearest its ends: the factor along each axis is the scale give or take one pixel over the
// picture's size (873 / 800 across and 567 / 520 down at 12/11). Chromium's scales are drawn as
// they are.
struct BrowserScale {
    double scale = 1.0;
    bool stretched = false;
};

// The browser scales at which a score bar of that size is drawn, nearest first.
std::vector<BrowserScale> BrowserScalesFor(const SeenBar& seen) {
    const double measured = double(seen.width) / kDarkWidth;
    std::vector<BrowserScale> scales;
    const auto fits = [&](double s, bool stretched) {
        if (std::abs(s * kDarkWidth - seen.width) > 2.0 ||
            std::abs(s * kDarkHeight - seen.height) > 2.0) {
            return;
        }
        const auto same = std::find_if(scales.begin(), scales.end(), [s](const BrowserScale& c) {
            return std::abs(c.scale - s) < 1e-6;
        });
        if (same == scales.end()) {
            scales.push_back({s, stretched});
        } else {
            same->stretched = same->stretched && stretched;
        }
    };
    for (double desktop : kDesktopScales) {
        for (double zoom : kChromiumZooms) {
            fits(zoom * desktop, false);
        }
        for (double zoom : kFirefoxZooms) {
            fits(FirefoxScale(zoom, desktop), true);
        }
    }
    std::sort(scales.begin(), scales.end(),
              [measured](const BrowserScale& a, const BrowserScale& b) {
                  return std::abs(a.scale - measured) < std::abs(b.scale - measured);
              });
    return scales;
}

// The first dark bar, top row first, of a size some browser scale draws the score bar at.
bool FindDarkBar(const Image& image, SeenBar& seen) {
    // The last row of the dark run each column was last measured along, which answered no: a
    // run is measured once, not again at every other row of it, or a dark page of thin upright
    // stripes would cost each stripe's height at every row, seconds for a whole window.
    std::vector<int> measuredTo(std::size_t(image.Width()), -1);
    // Every other row: the bar is at least six rows tall wherever it can be measured.
    for (int y = 0; y < image.Height(); y += 2) {
        bool before = false;
        for (int x = 0; x < image.Width(); ++x) {
            const bool dark = DarkBar(image.At(x, y));
            int& measured = measuredTo[std::size_t(x)];
            if (dark && !before && y > measured) {
                if (BarAt(image, x, y, seen, measured) && !BrowserScalesFor(seen).empty()) {
                    return true;
                }
            }
            before = dark;
        }
    }
    return false;
}

// Whether a column (or row) `d` begins a game pixel when game pixel g covers [o + g s, o + (g +
// 1) s): the screen pixel whose centre d + 0.5 is the first inside it.
bool Begins(int d, double origin, double factor) {
    const double g = std::floor((d + 0.5 - origin) / factor);
    return origin + g * factor > d - 0.5;
}

// The first window column (or row) that shows game pixel g.
int32_t FirstShowing(int32_t g, double origin, double factor) {
    return int32_t(std::ceil(origin + g * factor - 0.5));
}

int Explained(const std::vector<int>& edges, double origin, double factor) {
    int n = 0;
    for (int d : edges) {
        n += Begins(d, origin, factor) ? 1 : 0;
    }
    return n;
}

// The most edges one phase explains at `factor` (above 1): edge d is explained by the origins,
// taken round the factor, from d - 0.5 to d + 0.5. Without `ties`, only origins clear of a
// span's ends count, so an edge on a tie explains nothing: the origin just past the start of one
// of the spans lies in the most of them. With `ties`, an edge on a tie is explained whichever
// way the browser rounded it, and a span's start lies in the most. `starts` is working storage.
int MostExplained(const std::vector<int>& edges, double factor, bool ties,
                  std::vector<double>& starts) {
    constexpr double kClear = 1e-7;
    const std::size_t n = edges.size();
    starts.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const double b = edges[i] - 0.5;
        starts[i] = b - std::floor(b / factor) * factor;
    }
    std::sort(starts.begin(), starts.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        starts[n + i] = starts[i] + factor;  // once more round, for spans that cross the end
    }
    std::ptrdiff_t best = 0;
    for (std::size_t i = n; i < 2 * n; ++i) {
        const double o = ties ? starts[i] : starts[i] + 2 * kClear;
        const double margin = ties ? -kClear : kClear;
        const auto first = std::upper_bound(starts.begin(), starts.end(), o - 1.0 + margin);
        const auto end = ties ? std::upper_bound(starts.begin(), starts.end(), o + kClear)
                              : std::lower_bound(starts.begin(), starts.end(), o - kClear);
        best = std::max(best, end - first);
    }
    return int(best);
}

// The factor along one axis of a picture Firefox stretched from its `scale` (see BrowserScale): of
// the factors within one pixel over the picture's `extent` (game pixels along that axis, at least),
// the one under which one phase explains the most of the long edges, and then of the short ones, in
// the middle of the widest run of such factors.
double StretchedFactor(const std::vector<int>& edges, const std::vector<int>& shortEdges,
                       double scale, double extent, std::vector<double>& starts) {
    if (scale <= 1.0 || edges.size() < 2) {
        return scale;
    }
    // Steps that move the last edge by a fiftieth of a pixel against the first.
    const double span = std::max(1, edges.back() - edges.front());
    const double step = 0.02 / span;
    const int steps = int(std::ceil(1.0 / extent / step));
    std::vector<int64_t> explained(std::size_t(2 * steps + 1));
    for (int i = -steps; i <= steps; ++i) {
        const double f = scale + i * step;
        explained[std::size_t(i + steps)] = int64_t(MostExplained(edges, f, false, starts)) << 32 |
                                            MostExplained(shortEdges, f, false, starts);
    }
    const int64_t best = *std::max_element(explained.begin(), explained.end());
    std::size_t widest = 0;
    std::size_t middle = std::size_t(steps);
    for (std::size_t i = 0; i < explained.size();) {
        std::size_t end = i;
        while (end < explained.size() && explained[end] == best) {
            ++end;
        }
        if (end - i > widest) {
            widest = end - i;
            middle = i + (end - i - 1) / 2;
        }
        i = std::max(end, i + 1);
    }
    return scale + (double(middle) - steps) * step;
}

// The phase along one axis: the origin in [0, factor) under which the most edges begin a game
// pixel, in the middle of the widest range of such origins. `edges` are the window columns (or
// rows) where the picture changes. The count only changes where a border passes half a pixel
// from an edge, so those origins and the ones half-way between them are all that are tried.
// Reports the share of edges explained.
double FindOrigin(const std::vector<int>& edges, const std::vector<int>& shortEdges, double factor,
                  double& origin) {
    origin = 0.0;
    if (edges.empty()) {
        return 1.0;
    }
    std::vector<double> borders;
    for (int d : edges) {
        for (double b : {d - 0.5, d + 0.5}) {
            borders.push_back(b - std::floor(b / factor) * factor);
        }
    }
    std::sort(borders.begin(), borders.end());
    borders.erase(std::unique(borders.begin(), borders.end(),
                              [](double a, double b) { return b - a < 1e-9; }),
                  borders.end());
    // Each border and the origin half-way to the next, round the end of the range.
    std::vector<double> tried;
    for (std::size_t i = 0; i < borders.size(); ++i) {
        const double next = i + 1 < borders.size() ? borders[i + 1] : borders[0] + factor;
        tried.push_back(borders[i]);
        tried.push_back((borders[i] + next) / 2);
    }
    std::vector<int> score(tried.size());
    int best = -1;
    for (std::size_t i = 0; i < tried.size(); ++i) {
        score[i] = Explained(edges, std::fmod(tried[i], factor), factor);
        best = std::max(best, score[i]);
    }
    // The widest run of best origins, going round the end.
    const std::size_t n = tried.size();
    double widest = -1.0;
    std::size_t first = 0;
    std::size_t final = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (score[i] != best || (score[(i + n - 1) % n] == best && n > 1)) {
            continue;
        }
        std::size_t last = i;
        while ((last + 1) % n != i && score[(last + 1) % n] == best) {
            last = (last + 1) % n;
        }
        const double end = last >= i ? tried[last] : tried[last] + factor;
        if (end - tried[i] > widest) {
            widest = end - tried[i];
            origin = std::fmod((tried[i] + end) / 2, factor);
            first = i;
            final = last;
        }
    }
    if (widest < 0.0) {
        origin = std::fmod(tried[0], factor);  // every origin explains as much
    } else if (n >= 4) {
        // Where Chromium breaks the ties of a border on a pixel's centre one way in some bands and
        // the other way in others, the phases on either side of the tie each explain most edges,
        // and the game's own phase is the tie between them. Tried origins alternate: a border at
        // an even index, the middle of the range after it at the odd one that follows.
        const std::size_t leftBorder = first % 2 == 0 ? first : (first + n - 1) % n;
        const std::size_t leftRange = (leftBorder + n - 1) % n;
        const std::size_t rightBorder = final % 2 == 0 ? final : (final + 1) % n;
        const std::size_t rightRange = (rightBorder + 1) % n;
        const int neighbour = std::max(score[leftRange], score[rightRange]);
        // Below 1.25 a phase one range off still explains all edges but about 1 / factor of those
        // that end there (10 edges in 11 at 1.1), so how close a neighbour comes tells no tie.
        // There the edges themselves do: a best range that leaves some edges unexplained, or
        // that is one border alone, lies beside a tie broken both ways.
        const bool fine = factor > 1.0 && factor < 1.25 - 1e-9;
        const bool tie =
            fine ? widest == 0.0 || best < int(edges.size()) : 100 * neighbour >= 95 * best;
        if (neighbour > 0 && tie && leftRange != final && rightRange != first) {
            // The side the tie lies on: the neighbour that explains more, the shorter edges
            // too where the long ones cannot tell.
            int left = score[leftRange];
            int right = score[rightRange];
            if (left == right) {
                left = Explained(shortEdges, std::fmod(tried[leftRange], factor), factor);
                right = Explained(shortEdges, std::fmod(tried[rightRange], factor), factor);
            }
            // Just past the tie: the pixel on such a border is then the last of the game pixel
            // before it, and the first pixel of each game pixel, which is read, is never one.
            // Past it by less than what a game pixel spans beyond one screen pixel (factor - 1),
            // or the pixel read belongs to the next game pixel: at 1.1 a tenth of a pixel.
            const double pastTie = factor > 1.0 ? std::min(1.0 / 8, (factor - 1.0) / 2) : 1.0 / 8;
            origin = std::fmod((left >= right ? tried[leftBorder] : tried[rightBorder]) + pastTie,
                               factor);
        }
    }
    return double(best) / double(edges.size());
}

// Columns of `area` (window coordinates, inclusive, inside the image) where the picture changes
// from the column before along at least `run` rows in a row, and rows likewise. Only such long
// edges count: the outlines of the game's cards, panels and bars follow its pixel grid, while
// text the browser draws at the screen's resolution makes many short edges that do not.
void FindEdges(const Image& image, Rect area, int run, std::vector<int>& columns,
               std::vector<int>& rows) {
    const std::size_t width = std::size_t(area.right - area.left + 1);
    std::vector<int> down(width, 0);  // changes in a row down each column, ending at this row
    std::vector<char> columnEdge(width, 0);
    for (int y = area.top; y <= area.bottom; ++y) {
        int across = 0;  // changes in a row along this row, from the row above
        bool rowEdge = false;
        for (int x = area.left; x <= area.right; ++x) {
            const std::size_t i = std::size_t(x - area.left);
            const Colour c = image.At(x, y);
            if (x > area.left && c != image.At(x - 1, y)) {
                if (++down[i] >= run) {
                    columnEdge[i] = 1;
                }
            } else {
                down[i] = 0;
            }
            if (y > area.top && c != image.At(x, y - 1)) {
                rowEdge = rowEdge || ++across >= run;
            } else {
                across = 0;
            }
        }
        if (rowEdge) {
            rows.push_back(y);
        }
    }
    for (int x = area.left + 1; x <= area.right; ++x) {
        if (columnEdge[std::size_t(x - area.left)]) {
            columns.push_back(x);
        }
    }
}

// Whether the game's anchor (its yellow bar, or the knob that stands in for it) reads exactly
// from the capture at `scale`, near the game pixel `near`: the check of a phase.
bool AnchorReads(const Image& capture, const GameScale& scale, Point near, Image& patch) {
    constexpr int kMargin = 30;
    patch.Reset(2 * kMargin + 1, 2 * kMargin + 1, 0);
    for (int y = 0; y < patch.Height(); ++y) {
        for (int x = 0; x < patch.Width(); ++x) {
            const Point w = scale.ToWindow({near.x - kMargin + x, near.y - kMargin + y});
            if (w.x >= 0 && w.y >= 0 && w.x < capture.Width() && w.y < capture.Height()) {
                patch.Set(x, y, capture.At(w.x, w.y));
            }
        }
    }
    Point p;
    return FindResourceInBitmap(patch, 157, p) || FindResourceInBitmap(patch, 998, p, 10) ||
           FindResourceInBitmap(patch, 997, p, 10) || FindResourceInBitmap(patch, 996, p, 10);
}

// The phase found from the edges, moved if the anchor does not read exactly at it: to the
// middle of the phases at which it does, the nearest such along each axis. The browser's rounding
// of the game's borders is not always the one the edges suggest.
void CheckPhase(const Image& capture, GameScale& scale, double anchorX, double anchorY) {
    constexpr int kSteps = 8;
    const Point near = scale.ToGame({int32_t(std::lround(anchorX)), int32_t(std::lround(anchorY))});
    Image patch;
    if (AnchorReads(capture, scale, near, patch)) {
        return;
    }
    const GameScale fitted = scale;
    double bestDistance = 1e9;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            GameScale tried = fitted;
            tried.originX = std::fmod(fitted.originX + fitted.factor * i / kSteps, fitted.factor);
            tried.originY = std::fmod(fitted.originY + fitted.factorY * j / kSteps, fitted.factorY);
            // The game pixel numbering moves with the origin; the anchor stays where it is.
            const Point at =
                tried.ToGame({int32_t(std::lround(anchorX)), int32_t(std::lround(anchorY))});
            if (!AnchorReads(capture, tried, at, patch)) {
                continue;
            }
            const double di = std::min(i, kSteps - i);
            const double dj = std::min(j, kSteps - j);
            // Nearest to the fitted phase, and among those the one with its neighbours reading.
            GameScale left = tried, right = tried;
            left.originX =
                std::fmod(tried.originX + fitted.factor * (kSteps - 1) / kSteps, fitted.factor);
            right.originX = std::fmod(tried.originX + fitted.factor / kSteps, fitted.factor);
            const double distance = di + dj -
                                    0.25 * (AnchorReads(capture, left, at, patch) ? 1 : 0) -
                                    0.25 * (AnchorReads(capture, right, at, patch) ? 1 : 0);
            if (distance < bestDistance) {
                bestDistance = distance;
                scale = tried;
            }
        }
    }
}

}  // namespace

// The browser's rounding where a game pixel's border falls near a screen pixel's centre is its
// own: the second of two screen pixels showing one game pixel has been seen to show the next
// one instead. So a game pixel is taken from the middle of the screen pixels that show it,
// the first of two.
int32_t GameScale::ToWindowX(int32_t gameX) const {
    const int32_t first = FirstShowing(gameX, originX, factor);
    const int32_t next = FirstShowing(gameX + 1, originX, factor);
    return next > first ? first + (next - first - 1) / 2 : first;
}

int32_t GameScale::ToWindowY(int32_t gameY) const {
    const int32_t first = FirstShowing(gameY, originY, factorY);
    const int32_t next = FirstShowing(gameY + 1, originY, factorY);
    return next > first ? first + (next - first - 1) / 2 : first;
}

Point GameScale::ToWindow(Point game) const {
    return {ToWindowX(game.x), ToWindowY(game.y)};
}

Point GameScale::ToGame(Point window) const {
    return {int32_t(std::floor((window.x + 0.5 - originX) / factor)),
            int32_t(std::floor((window.y + 0.5 - originY) / factorY))};
}

Size GameScale::GameSize(Size window) const {
    return {std::max(0, int32_t(std::floor((window.width - originX) / factor))),
            std::max(0, int32_t(std::floor((window.height - originY) / factorY)))};
}

std::optional<GameScale> MeasureGameScale(const Image& capture) {
    SeenBar seen;
    if (capture.Empty() || !FindDarkBar(capture, seen)) {
        return std::nullopt;
    }
    const double measured = double(seen.width) / kDarkWidth;
    // Where the game's area around the anchor lies, from the measured scale.
    const double anchorX = seen.left - kDarkLeft * measured;
    const double anchorY = seen.top - kDarkTop * measured;
    const Rect area{
        std::max(0, int(std::ceil(anchorX + kGameArea.left * measured))),
        std::max(0, int(std::ceil(anchorY + kGameArea.top * measured))),
        std::min(capture.Width() - 1, int(std::floor(anchorX + kGameArea.right * measured))),
        std::min(capture.Height() - 1, int(std::floor(anchorY + kGameArea.bottom * measured)))};
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<int> shortColumns;
    std::vector<int> shortRows;
    if (area.left < area.right && area.top < area.bottom) {
        FindEdges(capture, area, std::max(6, int(std::ceil(kLongEdge * measured))), columns, rows);
        FindEdges(capture, area, std::max(3, int(std::ceil(kShortEdge * measured))), shortColumns,
                  shortRows);
    }

    // The browser scales that fit what was seen, each tried for how well the game's pixel edges
    // fall on its grid.
    const std::vector<BrowserScale> candidates = BrowserScalesFor(seen);
    std::optional<GameScale> best;
    double bestFit = -1.0;
    std::vector<double> starts;
    std::vector<int> fineColumns;
    std::vector<int> fineRows;
    bool fineFound = false;
    // Where a scale Chromium draws at has one phase explain every long edge (those on ties either
    // way), the scales only Firefox draws at are not tried: a stretch near one of them may explain
    // the edges too, and Chromium's ties rounded both ways can pass for one of Firefox's scales.
    bool plainFits = false;
    for (const BrowserScale& c : candidates) {
        plainFits =
            plainFits || (!c.stretched && c.scale > 1.0 &&
                          MostExplained(columns, c.scale, true, starts) == int(columns.size()) &&
                          MostExplained(rows, c.scale, true, starts) == int(rows.size()));
    }
    for (const BrowserScale& c : candidates) {
        if (c.stretched && plainFits) {
            continue;
        }
        GameScale scale{c.scale, 0.0, 0.0};
        const auto fitPhase = [&](GameScale& tried) {
            return FindOrigin(columns, shortColumns, tried.factor, tried.originX) +
                   FindOrigin(rows, shortRows, tried.factorY, tried.originY);
        };
        double fit = -1.0;
        if (c.stretched) {
            GameScale stretched{
                StretchedFactor(columns, shortColumns, c.scale, kGameArea.right - kGameArea.left,
                                starts),
                StretchedFactor(rows, shortRows, c.scale, kGameArea.bottom - kGameArea.top, starts),
                0.0, 0.0};
            // A stretch is believed only where one phase explains every edge, long and short,
            // along both axes: a picture drawn at the scale itself with its ties on pixel
            // centres can have its long edges explained by a stretch too.
            GameScale shortFit = stretched;
            if (fitPhase(stretched) > 2.0 - 1e-9 && 2.0 > bestFit + 1e-9 &&
                FindOrigin(shortColumns, shortColumns, stretched.factor, shortFit.originX) +
                        FindOrigin(shortRows, shortRows, stretched.factorY, shortFit.originY) >
                    2.0 - 1e-9) {
                // At 12/11 the phase must be right to a few hundredths of a pixel, closer than
                // the long and short edges tell it: it is taken from every change of two
                // pixels or more, all of which Firefox draws on the game's grid.
                if (!fineFound && area.left < area.right && area.top < area.bottom) {
                    FindEdges(capture, area, 2, fineColumns, fineRows);
                }
                fineFound = true;
                FindOrigin(fineColumns, fineColumns, stretched.factor, stretched.originX);
                FindOrigin(fineRows, fineRows, stretched.factorY, stretched.originY);
                scale = stretched;
                fit = 2.0;
            }
        }
        if (fit < 0.0) {
            fit = fitPhase(scale);
        }
        if (fit > bestFit + 1e-9) {
            bestFit = fit;
            best = scale;
        }
    }
    if (best && best->factor > 1.0) {
        CheckPhase(capture, *best, anchorX, anchorY);
    }
    return best;
}

void CropGamePicture(const Image& capture, const GameScale& scale, Rect area, Image& out,
                     std::vector<int32_t>& columns) {
    const int64_t width = std::max<int64_t>(0, int64_t(area.right) - area.left + 1);
    const int64_t height = std::max<int64_t>(0, int64_t(area.bottom) - area.top + 1);
    if (width > INT32_MAX || height > INT32_MAX) {
        out.Clear();
        return;
    }
    out.Reset(int(width), int(height), 0);
    if (out.Empty()) {
        return;
    }
    // The part of the rectangle inside the game's picture, in game coordinates.
    const Size size = scale.GameSize({capture.Width(), capture.Height()});
    const int32_t left = std::max(0, area.left);
    const int32_t top = std::max(0, area.top);
    const int32_t right = std::min(size.width - 1, area.right);
    const int32_t bottom = std::min(size.height - 1, area.bottom);
    if (left > right || top > bottom) {
        return;
    }
    columns.resize(std::size_t(right - left + 1));
    for (int32_t x = left; x <= right; ++x) {
        columns[std::size_t(x - left)] = std::min(capture.Width() - 1, scale.ToWindowX(x));
    }
    for (int32_t y = top; y <= bottom; ++y) {
        const uint8_t* source = capture.Row(std::min(capture.Height() - 1, scale.ToWindowY(y)));
        uint8_t* target =
            out.Row(y - area.top) + std::size_t(left - area.left) * Image::kBytesPerPixel;
        for (const int32_t column : columns) {
            std::memcpy(target, source + std::size_t(column) * Image::kBytesPerPixel,
                        Image::kBytesPerPixel);
            target += Image::kBytesPerPixel;
        }
    }
}

}  // namespace zibbo
