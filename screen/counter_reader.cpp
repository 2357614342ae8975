/*
 * Reads the token count or best score printed near the anchor point: a strip of the game's picture
 * is reduced to two colours, walked column by column, and a cell is matched against digit pictures
 * at each glyph met. ReadNumber drives the loop, taking its next position from FindNextGlyphColumn
 * and the digit there from RecogniseDigit, with the offsets and colours of one NumberFont. It
 * needs the anchor and snapshot that Locate leaves behind, and its -1 for no number becomes 0 in
 * ReadTokens and ReadBest.
 */
#include "screen/counter_reader.h"

#include <algorithm>

#include "platform/colour_precision.h"
#include "platform/platform.h"
#include "screen/game_screen.h"
#include "vision/imaging.h"

namespace zibbo {

// The position is the digit, not the order of the resource numbers: 235 is the picture of 0 and
// 234 that of 9.
const DigitPictures kTokenDigitPictures = {235, 236, 237, 238, 239, 240, 241, 242, 243, 234};
const DigitPictures kBestDigitPictures = {254, 250, 252, 256, 255, 251, 257, 258, 249, 253};

namespace {

constexpr Colour kBlack = MakeColour(0, 0, 0);

struct NumberFont {
    int32_t stripLeft, stripTop, stripRight, stripBottom;  // offsets from the anchor point
    Colour colour;
    int tolerance;
    int32_t cellWidth, cellHeight;  // right - left and bottom - top of a digit cell
    int step;                       // columns skipped after a digit
    const DigitPictures& pictures;
};

const NumberFont kTokens{-263, 204, -232, 217, MakeColour(255, 255, 255),
                         0,    10,  13,   4,   kTokenDigitPictures};
const NumberFont kBest{-443, 357, -402, 379, MakeColour(167, 228, 96),
                       100,  10,  23,   7,   kBestDigitPictures};

bool ColumnHasColour(const Image& strip, int x, int rows, Colour colour) {
    if (x < 0 || x >= strip.Width()) {
        return false;
    }
    for (int y = 0; y < rows && y < strip.Height(); ++y) {
        if (strip.At(x, y) == colour) {
            return true;
        }
    }
    return false;
}

}  // namespace

int FindNextGlyphColumn(const Image& strip, Rect rect, int start, Colour colour) {
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    bool gapSeen = false;
    for (int x = start; x < W; ++x) {
        const bool digit = ColumnHasColour(strip, x, H, colour);
        if (!gapSeen) {
            gapSeen = !digit;
        } else if (digit) {
            // The column answered is blank, one before the glyph. With digit colour in columns 3
            // to 5 and 9, a start at 4 passes the gap at 6 and answers 8; a glyph already touching
            // the start column is skipped.
            return x - 1;
        }
    }
    return -1;
}

int RecogniseDigit(const Image& cell, Colour colour, Colour other, int tolerance,
                   const DigitPictures& pictures) {
    Image twoColour;
    if (!KeyColorFilter(cell, colour, other, twoColour, tolerance)) {
        return -1;
    }
    // The digit pictures carry the screen's rounding like every template; the two colours the
    // filter wrote must carry it too before the pictures are compared with them.
    ReduceImage(twoColour, Platform().Screen().Precision());
    int digit = -1;
    for (int d = 0; d < 10 && digit < 0; ++d) {
        Point p;
        if (FindResourceInBitmap(twoColour, pictures[std::size_t(d)], p)) {
            digit = d;
        }
    }
    return digit;
}

int GameScreen::ReadTokens() {
    return std::max(0, ReadNumber(false));
}

int GameScreen::ReadBest() {
    return std::max(0, ReadNumber(true));
}

int GameScreen::ReadNumber(bool best) {
    if (!IsValid()) {
        return -1;
    }
    const NumberFont& font = best ? kBest : kTokens;
    const Rect strip{anchorX + font.stripLeft, anchorY + font.stripTop, anchorX + font.stripRight,
                     anchorY + font.stripBottom};
    Image grab;
    const GameView view = View();
    view.Grab(strip, grab);
    Image twoColour;
    KeyColorFilter(grab, font.colour, kBlack, twoColour, font.tolerance);

    int value = -1;
    Image cell;
    for (int c = 0;;) {
        c = FindNextGlyphColumn(twoColour, strip, c, font.colour);
        if (c < 0) {
            break;
        }
        const Rect cellRect{strip.left + c, strip.top, strip.left + c + font.cellWidth,
                            strip.top + font.cellHeight};
        // Cut from the game's picture rather than the strip, as a cell may run past the strip's
        // right edge: a token glyph at c = 25 needs columns up to 35, beyond the strip's 31.
        view.Grab(cellRect, cell);
        const int d = RecogniseDigit(cell, font.colour, kBlack, font.tolerance, font.pictures);
        if (d >= 0) {
            // The first digit replaces the -1, so 7 then 3 gives 7 and 73. An unrecognised cell
            // adds no place.
            value = std::max(value, 0) * 10 + d;
        }
        // Without this skip the search would restart on the blank column before the same glyph and
        // answer c forever.
        c += font.step;
    }
    return value;
}

}  // namespace zibbo
