#include "screen/board_reader.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "screen/game_screen.h"
#include "screen/window_finder.h"
#include "settings/program_settings.h"
#include "vision/grab_buffer.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr Colour kInvalidColour = 0xFFFFFFFF;

// Glyph pictures in the order they are tried, giving the symbols of kSymbols.
constexpr int kHandGlyphs[] = {161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 160};
constexpr int kPlayGlyphs[] = {184, 185, 186, 187, 188, 189, 190, 191, 192, 183, 193};
constexpr char kSymbols[] = "123456789TW";

constexpr int kPickMarker = 203;
constexpr int kPickableBox = 205;
constexpr int kFlag50Marker = 226;
constexpr int kFlag52Marker = 229;
constexpr int kPlayAgainButton = 230;
constexpr int kFlag53Marker = 231;
constexpr int kInPlayMarker = 232;
constexpr int kOkButton = 233;
constexpr int kFlag56Picture = 245;
constexpr int kUndoButton = 246;
constexpr int kWildPowerUpGrey = 222;
constexpr int kPlusTwoPowerUpGrey = 223;
constexpr int kPlayAgainBars[] = {998, 997, 996};

constexpr Colour kPlusTwoBlue = MakeColour(42, 115, 246);
constexpr Colour kWildGreen = MakeColour(37, 239, 127);
constexpr Colour kOrange = MakeColour(255, 150, 0);

struct ColourRule {
    char result;
    int red, green, blue, n;
};
// The first rule whose three components all lie strictly within n wins.
constexpr ColourRule kCardColours[] = {
    {'R', 252, 141, 88, 50},
    {'G', 86, 232, 73, 80},
    {'P', 222, 71, 228, 80},
    {'Y', 255, 229, 72, 100},
};

// Hand slot k is centred at (X - 518 + 68k, Y + 259), its colours sampled 17 to the left and
// 16 to the right; play slot k at (X - 530 + 82k, Y + 89), colours at (x - 2, y - 34) and
// (x + 13, y + 1). In game coordinates relative to the anchor, inclusive.
constexpr Rect kHandColourLine{-518 - 17, 259, -518 + 68 * 7 + 16, 259};
constexpr Rect kPlayColourRows{-530 - 2, 89 - 34, -530 + 82 * 3 + 13, 89 + 1};

Rect LiveRect(Point origin, const GameScale& scale, int32_t X, int32_t Y, Rect line) {
    return {origin.x + scale.ToWindowX(X + line.left), origin.y + scale.ToWindowY(Y + line.top),
            origin.x + scale.ToWindowX(X + line.right),
            origin.y + scale.ToWindowY(Y + line.bottom)};
}

// The card colours are read live from the screen, not from the snapshot. The sample points of
// one line lie on one screen row, and those of the play row on two rows close together, so each
// is read with one request: 24 single-pixel reads cost a round trip to the display server each,
// more than all the rest of a reading.
class LivePixels {
  public:
    /// Reads the screen rectangle `rect` as it is on the screen now (or as the step's prefetch
    /// saw it); `origin` is the window's top-left corner on the screen, and the game's pixels are
    /// `scale` window pixels each.
    LivePixels(Point origin, const GameScale& scale, Rect rect)
        : scale_(scale), left_(rect.left - origin.x), top_(rect.top - origin.y) {
        ok_ = Platform().Screen().Capture(rect, pixels_);
    }

    char CardColourAt(int32_t x, int32_t y) const {
        const int32_t column = scale_.ToWindowX(x) - left_;
        const int32_t row = scale_.ToWindowY(y) - top_;
        if (!ok_ || column < 0 || column >= pixels_.Width() || row < 0 || row >= pixels_.Height()) {
            return ClassifyCardColour(kInvalidColour);
        }
        return ClassifyCardColour(pixels_.At(column, row));
    }

  private:
    GameScale scale_;
    int32_t left_;
    int32_t top_;
    bool ok_ = false;
    Image pixels_;
};

char ReadGlyph(const Image& capture, const int (&glyphs)[11], int tolerance) {
    for (int i = 0; i < 11; ++i) {
        Point p;
        if (FindResourceKeyed(glyphs[i], capture, p, kBlack, tolerance)) {
            return kSymbols[i];
        }
    }
    return '.';
}

bool Shows(const GameView& view, int resourceId, Rect rect) {
    Image& capture = GrabBuffer();
    Point p;
    return view.Grab(rect, capture) && FindBitmapInResource(resourceId, capture, p);
}

}  // namespace

std::array<Rect, 2> LiveColourRects(Point origin, const GameScale& scale, int32_t X, int32_t Y) {
    return {LiveRect(origin, scale, X, Y, kHandColourLine),
            LiveRect(origin, scale, X, Y, kPlayColourRows)};
}

char ClassifyCardColour(Colour colour) {
    if (colour == kInvalidColour) {
        return '.';
    }
    const int r = RedOf(colour);
    const int g = GreenOf(colour);
    const int b = BlueOf(colour);
    for (const ColourRule& rule : kCardColours) {
        if (std::abs(r - rule.red) < rule.n && std::abs(g - rule.green) < rule.n &&
            std::abs(b - rule.blue) < rule.n) {
            return rule.result;
        }
    }
    return '.';
}

std::string GameScreen::ReadBoard() {
    if (!Locate()) {
        return std::string(kBoardPositions, '.');
    }
    const WindowId window = gameWindow;
    const int32_t X = anchorX;
    const int32_t Y = anchorY;
    const ProgramSettings& settings = Settings();
    std::string board;
    board.reserve(kBoardPositions);
    Image capture;
    const GameView view = View();
    // The window's place as the snapshot was taken; read afresh only when Locate took none.
    const Point origin =
        locator.snapshotOrigin ? *locator.snapshotOrigin : WindowPointToScreen(window, 0, 0);

    const std::array<Rect, 2> live = LiveColourRects(origin, locator.scale, X, Y);
    const LivePixels handColours(origin, locator.scale, live[0]);
    const LivePixels playColours(origin, locator.scale, live[1]);

    for (int k = 0; k < 8; ++k) {
        const int32_t x = X - 518 + 68 * k;
        const int32_t y = Y + 259;
        view.Grab({x - 10, y - 7, x + 4, y + 7}, capture);
        board += handColours.CardColourAt(x - 17, y);
        board += handColours.CardColourAt(x + 16, y);
        board += glyphs_.Symbol(k, capture, [&] { return ReadGlyph(capture, kHandGlyphs, 40); });
    }

    for (int k = 0; k < 4; ++k) {
        const int32_t x = X - 530 + 82 * k;
        const int32_t y = Y + 89;
        view.Grab({x - 7, y - 7, x + 7, y + 7}, capture);
        board += playColours.CardColourAt(x - 2, y - 34);
        board += playColours.CardColourAt(x + 13, y + 1);
        board +=
            glyphs_.Symbol(8 + k, capture, [&] { return ReadGlyph(capture, kPlayGlyphs, 35); });
    }

    if (!settings.UsePowerUps) {
        board += "....";
    } else {
        const int32_t lefts[] = {X - 520, X - 450, X - 145, X - 83};
        for (int32_t left : lefts) {
            char kind = '.';
            Point p;
            if (!view.Grab({left, Y + 137, left + 14, Y + 151}, capture)) {
                kind = '.';
            } else if (CountColorPixels(capture, kPlusTwoBlue, 50) > 0) {
                kind = 'P';
            } else if (CountColorPixels(capture, kWildGreen, 50) > 0) {
                kind = 'W';
            } else if (FindBitmapInResource(kPlusTwoPowerUpGrey, capture, p)) {
                kind = 'B';
            } else if (FindBitmapInResource(kWildPowerUpGrey, capture, p)) {
                kind = 'M';
            }
            board += kind;
        }
    }

    const Rect marker{X - 313, Y + 325, X - 299, Y + 339};
    const bool pickScreen = Shows(view, kPickMarker, marker);
    board += pickScreen ? 'X' : '.';
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int32_t cx = X - 388 + 146 * c;
            const int32_t cy = Y + 83 + 80 * r;
            board += pickScreen && Shows(view, kPickableBox, {cx - 7, cy - 7, cx + 7, cy + 7})
                         ? 'C'
                         : '.';
        }
    }

    if (Shows(view, kInPlayMarker, marker)) {
        board += "....X..";
    } else {
        board += Shows(view, kFlag50Marker, marker) ? 'X' : '.';
        board += ReadPlayAgain(X, Y);
        board += Shows(view, kFlag52Marker, marker) ? 'X' : '.';
        board += Shows(view, kFlag53Marker, marker) ? 'X' : '.';
        board += '.';
        board += ReadOkButton(X, Y);
        board += Shows(view, kFlag56Picture, {X - 287, Y + 404, X - 273, Y + 418}) ? 'X' : '.';
    }

    board += settings.UseUndos && Shows(view, kUndoButton, {X - 219, Y + 347, X - 205, Y + 361})
                 ? 'X'
                 : '.';
    return CheckReading(std::move(board));
}

char GameScreen::ReadPlayAgain(int32_t X, int32_t Y) {
    if (Shows(View(), kPlayAgainButton, {X - 257, Y + 257, X - 243, Y + 271})) {
        return 'X';
    }
    // Without the button's picture, the button is known by a yellow bar with orange above or
    // below it, and is clicked 90 pixels to the bar's right.
    const GameView view = View();
    Point p;
    if (view.FindFirst(kPlayAgainBars, p, {X - 82, Y - 66, X + 216, Y + 86}, 35) >= 0) {
        if (view.CountColour(kOrange, {p.x + 20, p.y + 12, p.x + 30, p.y + 28}, 35) >= 10 ||
            view.CountColour(kOrange, {p.x + 20, p.y - 23, p.x + 30, p.y - 7}, 35) >= 10) {
            // Such a bar is also the anchor of every screen, read here whenever the in-play
            // marker is not (a table cut off, covered or drawn at another size): only the end
            // screen's own numbers make it the play-again bar.
            if (ReadNumber(false) >= 0 || ReadNumber(true) >= 0) {
                clickPoints[51] = {p.x + 90, p.y};
                return 'X';
            }
        }
    }
    return '.';
}

char GameScreen::ReadOkButton(int32_t X, int32_t Y) {
    const Rect around = GrowRect({X - 283, Y + 250, X - 269, Y + 264}, 30);
    Image capture;
    if (!View().Grab(around, capture)) {
        return '.';
    }
    Point p;
    if (!FindResourceInBitmap(capture, kOkButton, p, 95)) {
        return '.';
    }
    clickPoints[55] = {around.left + p.x, around.top + p.y};
    return 'X';
}

}  // namespace zibbo
