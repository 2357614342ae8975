// Feeds the whole reading of a game window with pictures the reader is likely to get far with:
// pieces of real screens of the game (at 1:1 and drawn larger), cut at any place and size, drawn
// again at a browser's scale, painted over, and shown in a window placed anywhere on a virtual
// desktop. The reading must never crash, read outside a picture or hang, and what it reports must
// hold together: a board of 58 characters, a found anchor inside the picture it was found in, a
// scale with its phase inside one of its pixels.
//
// With ZIBBO_FUZZ_SHOW set in the environment it prints each reading, to see what the seeds
// reach; ZIBBO_FUZZ_SAVE=FILE.png saves the picture drawn (before a window's own paint records),
// which zibbo-read reads the same way.
//
// The input, all numbers little-endian:
//   0      which screen (the pieces below, in order)
//   1-2    width of the piece: with the top bit set a tiny one (0 to 7 pixels), else with the
//          next bit set the screen's whole width, else any up to a little past it
//   3-4    height of the piece, the same way
//   5-6    left edge of the piece in the screen, from 32 pixels before its left edge on
//   7-8    top edge of the piece, the same way
//   9      the scale the piece is drawn at (kScales)
//   10     its phase, in 256ths of a drawn pixel
//   11     the window: bits 0-1 the window just the picture's size, or a window of at least a
//          browser's size with the picture at its top-left, bottom-right or centre; bit 2 the
//          window partly off the screen's top-left; bit 3 another window over its lower right;
//          bit 4 power-ups not read, bit 5 undos not read; bit 6 the paint records are drawn
//          into the window between the monitor's first and second step instead
//   12...  paint records of 10 bytes each: kind, x (2), y (2), width, height, red, green, blue;
//          drawn on the picture after it is scaled

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"
#include "vision/debug_log.h"
#include "vision/game_scale.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

// Screens of the game as the fixtures hold them, each cut down to the game's area around its
// anchor so that an input spends its time on the game and not on the page around it.
constexpr const char* kScreens[] = {
    "practice-play-seed7.png", "practice-end-345-134.png",       "practice-pick-partial.png",
    "practice-ok.png",         "scaled/play-seed7-d1.5z100.png", "scaled/end-345-134-d1.25z100.png",
};

// Browser scales, 1 among them several times so that most pieces are drawn as they are.
constexpr double kScales[] = {1.0, 1.0, 1.0,  1.0, 1.1,     1.25, 1.5, 2.0,
                              0.5, 0.8, 1.75, 2.5, 4.0 / 3, 0.9,  3.0, 1.2};

// Colours the game's readers look for, so that a paint record can make or break what they see.
constexpr Colour kPalette[] = {
    MakeColour(33, 33, 33),    MakeColour(255, 150, 0),  MakeColour(0, 0, 0),
    MakeColour(255, 255, 255), MakeColour(255, 229, 72), MakeColour(167, 228, 96),
    MakeColour(42, 115, 246),  MakeColour(37, 239, 127), MakeColour(252, 141, 88),
    MakeColour(86, 232, 73),   MakeColour(222, 71, 228), MakeColour(255, 204, 0),
};

// The largest picture drawn: the game at twice its size fits. Larger ones only slow every input
// down: a 2000 x 2000 picture took the sanitized reading past the 10 s limit on a busy machine,
// where the plain build reads it in a quarter of a second.
constexpr int kMaxSide = 1600;
// A window the game can be looked for in is larger than this (see IsCandidateWindow).
constexpr Size kBrowserSize{470, 420};
constexpr Colour kPage = MakeColour(240, 240, 240);

std::string FixturePath(const char* name) {
    return std::string(ZIBBO_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// The game's area of one fixture, found by the reader itself: from left of the first hand card
// to past the anchor's bar, from above the anchor to below the tally.
Image GameAreaOf(const Image& whole) {
    FakeDesktop desk({whole.Width() + 10, whole.Height() + 10});
    InstallBackend(&desk);
    const WindowId w = desk.AddWindow("game", "Chromium", {0, 0, whole.Width(), whole.Height()});
    desk.Paint(w, {0, 0}, whole);
    Image area;
    {
        GameScreen screen;
        for (int i = 0; i < 6 && !screen.Locate(); ++i) {
        }
        if (!screen.IsValid()) {
            std::abort();  // a fixture the reader does not find: the harness is broken
        }
        const Point from = screen.ToWindow({screen.anchorX - 600, screen.anchorY - 120});
        const Point to = screen.ToWindow({screen.anchorX + 260, screen.anchorY + 480});
        CropBitmap(whole,
                   {std::max(0, from.x), std::max(0, from.y), std::min(whole.Width() - 1, to.x),
                    std::min(whole.Height() - 1, to.y)},
                   area);
    }
    InstallBackend(nullptr);
    return area;
}

const std::vector<Image>& Screens() {
    static const std::vector<Image> screens = [] {
        std::vector<Image> out;
        for (const char* name : kScreens) {
            Image whole;
            std::string why;
            if (!ReadImageFile(FixturePath(name), whole, &why)) {
                std::abort();
            }
            out.push_back(GameAreaOf(whole));
        }
        return out;
    }();
    return screens;
}

class Bytes {
  public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Word() {
        const uint16_t low = Byte();
        return uint16_t(low | (Byte() << 8));
    }
    bool Left() const { return at_ < size_; }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

int PieceSide(uint16_t v, int whole) {
    if (v & 0x8000) {
        return int(v & 7);
    }
    return (v & 0x4000) ? whole : int(v % uint32_t(whole + 33));
}

// The piece of `screen` from (left, top), width x height, drawn at `scale` with its first drawn
// pixel `phase` into one: drawn pixel d shows piece pixel floor((d + 0.5 + phase) / scale). Pixels
// off the screen come out black, as an unpainted part of a window does.
void Draw(const Image& screen, Rect piece, double scale, double phase, Image& out) {
    const int width = piece.right - piece.left + 1;
    const int height = piece.bottom - piece.top + 1;
    const int outWidth = std::min(kMaxSide, int(std::floor(width * scale)));
    const int outHeight = std::min(kMaxSide, int(std::floor(height * scale)));
    out.Reset(std::max(0, outWidth), std::max(0, outHeight), 0);
    for (int y = 0; y < out.Height(); ++y) {
        const int sy = piece.top + std::min(height - 1, int((y + 0.5 + phase) / scale));
        for (int x = 0; x < out.Width(); ++x) {
            const int sx = piece.left + std::min(width - 1, int((x + 0.5 + phase) / scale));
            if (sx >= 0 && sy >= 0 && sx < screen.Width() && sy < screen.Height()) {
                out.Set(x, y, screen.At(sx, sy));
            }
        }
    }
}

void PaintRecords(Bytes& in, Image& picture) {
    while (in.Left()) {
        const uint8_t kind = in.Byte();
        const uint16_t x = in.Word();
        const uint16_t y = in.Word();
        int w = in.Byte();
        int h = in.Byte();
        const uint8_t r = in.Byte();
        const uint8_t g = in.Byte();
        const uint8_t b = in.Byte();
        if (picture.Empty()) {
            continue;
        }
        Colour colour = MakeColour(r, g, b);
        switch (kind % 4) {
            case 0:  // one pixel
                w = h = 1;
                break;
            case 1:  // a rectangle of any colour
                break;
            case 2:  // a rectangle of a colour the readers look for
                colour = kPalette[r % std::size(kPalette)];
                break;
            default:  // a line, across or down
                if (g & 1) {
                    w = 1;
                } else {
                    h = 1;
                }
                colour = kPalette[r % std::size(kPalette)];
                w *= 8;
                h *= 8;
                break;
        }
        const int left = x % picture.Width();
        const int top = y % picture.Height();
        picture.FillRect(left, top, left + w, top + h, colour);
    }
}

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool ScaleHoldsTogether(const GameScale& s) {
    return std::isfinite(s.factor) && std::isfinite(s.factorY) && s.factor > 0.0 &&
           s.factorY > 0.0 && s.originX >= 0.0 && s.originX < s.factor && s.originY >= 0.0 &&
           s.originY < s.factorY;
}

// What a measure of the picture alone gives: the scale and the game's grid brought back from it.
void MeasureAlone(const Image& picture, Image& grid, std::vector<int32_t>& columns) {
    const std::optional<GameScale> scale = MeasureGameScale(picture);
    if (!scale) {
        return;
    }
    Check(ScaleHoldsTogether(*scale));
    const Size size = scale->GameSize({picture.Width(), picture.Height()});
    Check(size.width >= 0 && size.height >= 0);
    // The whole grid and a rectangle reaching past every edge of it.
    CropGamePicture(picture, *scale, {0, 0, size.width - 1, size.height - 1}, grid, columns);
    Check(grid.Width() == std::max(0, size.width) && grid.Height() == std::max(0, size.height));
    CropGamePicture(picture, *scale, {-5, -5, size.width + 5, size.height + 5}, grid, columns);
}

// Where the anchor is read: it lies in the capture of the window it was found in.
void CheckFound(const GameScreen& screen) {
    if (!screen.IsValid()) {
        return;
    }
    Check(ScaleHoldsTogether(screen.locator.scale));
    const Point at = screen.ToWindow({screen.anchorX, screen.anchorY});
    Check(at.x >= 0 && at.y >= 0 && at.x < screen.snapshot.Width() &&
          at.y < screen.snapshot.Height());
}

// The monitor step's reading: the region cycle until the game is found, then the board, the
// tokens and the best score, twice, as the timer reads a screen that stays the same.
// With `between` the window's picture changes after the first step, as a page still painting
// does: the second step reads from the rows it captures again, or searches afresh.
template <typename Between>
void ReadAsTheMonitorDoes(Between between) {
    GameScreen screen;
    for (int call = 0; call < 6 && !screen.Locate(); ++call) {
        CheckFound(screen);
    }
    CheckFound(screen);
    for (int step = 0; step < 2; ++step) {
        const std::string board = screen.ReadBoard();
        Check(board.size() == std::size_t(kBoardPositions));
        if (std::getenv("ZIBBO_FUZZ_SHOW")) {
            std::fprintf(stderr, "board=%s anchor=%d,%d scale=%g tokens=%d best=%d\n",
                         board.c_str(), screen.anchorX, screen.anchorY,
                         screen.locator.measuredScale, screen.ReadTokens(), screen.ReadBest());
        }
        CheckFound(screen);
        Check(screen.ReadTokens() >= 0);
        Check(screen.ReadBest() >= 0);
        Check(std::isfinite(screen.locator.measuredScale) && screen.locator.measuredScale >= 0.0);
        if (step == 0) {
            between();
        }
    }
}

}  // namespace
}  // namespace zibbo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zibbo;
    static const bool quiet = [] {
        SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::vector<Image>& screens = Screens();

    Bytes in(data, size);
    const Image& screen = screens[in.Byte() % screens.size()];
    const int width = PieceSide(in.Word(), screen.Width());
    const int height = PieceSide(in.Word(), screen.Height());
    const int left = int(in.Word() % uint32_t(screen.Width() + 64)) - 32;
    const int top = int(in.Word() % uint32_t(screen.Height() + 64)) - 32;
    const double scale = kScales[in.Byte() % std::size(kScales)];
    const double phase = in.Byte() / 256.0;
    const uint8_t window = in.Byte();

    // Kept from one input to the next: fresh pictures of this size would cost more than a read.
    static Image picture;
    static Image grid;
    static std::vector<int32_t> columns;
    Draw(screen, {left, top, left + width - 1, top + height - 1}, scale, phase, picture);
    const bool painting = (window & 64) != 0;
    if (!painting) {
        PaintRecords(in, picture);
    }

    if (const char* save = std::getenv("ZIBBO_FUZZ_SAVE")) {
        WriteImageFile(save, picture);
    }
    MeasureAlone(picture, grid, columns);

    // The window on a desktop of its own, the picture inside it where the input says.
    Size windowSize{picture.Width(), picture.Height()};
    if ((window & 3) != 0) {
        windowSize = {std::max(windowSize.width, kBrowserSize.width),
                      std::max(windowSize.height, kBrowserSize.height)};
    }
    Point at{0, 0};
    if ((window & 3) == 2) {
        at = {windowSize.width - picture.Width(), windowSize.height - picture.Height()};
    } else if ((window & 3) == 3) {
        at = {(windowSize.width - picture.Width()) / 2, (windowSize.height - picture.Height()) / 2};
    }
    const Point place =
        (window & 4) ? Point{-windowSize.width / 3, -windowSize.height / 4} : Point{20, 10};
    // One desktop for every input, its windows' pixels kept; what a reading may have changed
    // (the clock, the stacking, the keys sent) is set again for each.
    static FakeDesktop desk;
    static const WindowId game = desk.AddWindow("game", "Chromium", {0, 0, 1, 1}, kPage);
    static const WindowId cover = desk.AddWindow("cover", "xterm", {0, 0, 1, 1});
    desk.SetScreenSize({windowSize.width + 60, windowSize.height + 40});
    desk.SetDesktopColour(MakeColour(0, 64, 128));
    desk.SetTickCount(0);
    desk.ClearEvents();
    InstallBackend(&desk);
    desk.SetOuterRect(game,
                      {place.x, place.y, place.x + windowSize.width, place.y + windowSize.height});
    desk.FillRect(game, {0, 0, windowSize.width - 1, windowSize.height - 1}, kPage);
    desk.Paint(game, at, picture);
    desk.Activate(game);
    desk.SetVisible(cover, (window & 8) != 0);
    if (window & 8) {
        desk.SetOuterRect(cover, {place.x + windowSize.width / 2, place.y + windowSize.height / 2,
                                  place.x + windowSize.width, place.y + windowSize.height});
        desk.Raise(cover);
        desk.SetForeground(cover);
    }
    Settings().UsePowerUps = !(window & 16);
    Settings().UseUndos = !(window & 32);

    ReadAsTheMonitorDoes([&] {
        if (painting) {
            PaintRecords(in, desk.WindowImage(game));
        }
    });

    Settings() = ProgramSettings{};
    InstallBackend(nullptr);
    return 0;
}
