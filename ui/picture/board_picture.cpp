/*
 * Paints a board string in layers, each over the last: skin, hint arrow, marker spot, undo label,
 * then either the pick grid or the two card rows and the power-ups. BoardPositionPoint supplies
 * the coordinates for all the board's pieces, so the picture and the hint arrow agree on where a
 * position is. The card rows share one drawing path and differ only in their RowArt table.
 * Characters that match no picture become resource number 0, which Draw skips.
 */
#include "ui/picture/board_picture.h"

#include "ui/picture/art.h"
#include "ui/picture/transparent_draw.h"

namespace zibbo {
namespace {

constexpr int kLength = 58;

// The board's character at `position`, '.' where a short string has none.
char At(std::string_view board, int position) {
    // Only the upper end is checked, so `position` must not be negative; the callers here pass
    // fixed positions or 3 * k + 0 to 2.
    return position < int(board.size()) ? board[std::size_t(position)] : '.';
}

bool IsColour(char c) {
    return c == 'R' || c == 'G' || c == 'P' || c == 'Y';
}

// One row of cards: its faces, half-faces, the half-face offset and the symbol offsets.
struct RowArt {
    int faceRed, faceGreen, facePurple, faceYellow;
    int halfRed, halfGreen, halfPurple, halfYellow;
    // Where the second colour's half-face starts within the card, in pixels from its left edge.
    int halfDx;
    // Symbol offsets from the card's top-left corner. They vary with the glyph's width: the 5 is 7
    // wide and starts one pixel further left than the 6 wide digits, the ten is 12 wide and starts
    // three further left.
    Point digit, five, ten, wild;

    // Gives 0 for a character that is not a colour, which Draw takes as nothing to draw; Half does
    // the same.
    int Face(char colour) const {
        switch (colour) {
            case 'R':
                return faceRed;
            case 'G':
                return faceGreen;
            case 'P':
                return facePurple;
            case 'Y':
                return faceYellow;
            default:
                return 0;
        }
    }
    int Half(char colour) const {
        switch (colour) {
            case 'R':
                return halfRed;
            case 'G':
                return halfGreen;
            case 'P':
                return halfPurple;
            case 'Y':
                return halfYellow;
            default:
                return 0;
        }
    }
};

// The initialisers follow the field order of RowArt, red, green, purple, yellow, which is not the
// order the constants have in art.h.
constexpr RowArt kHandRowArt{art::kHandFaceRed,
                             art::kHandFaceGreen,
                             art::kHandFacePurple,
                             art::kHandFaceYellow,
                             art::kHandHalfRed,
                             art::kHandHalfGreen,
                             art::kHandHalfPurple,
                             art::kHandHalfYellow,
                             9,
                             {8, 12},
                             {7, 12},
                             {5, 12},
                             {6, 13}};
constexpr RowArt kPlayRowArt{art::kPlayFaceRed,
                             art::kPlayFaceGreen,
                             art::kPlayFacePurple,
                             art::kPlayFaceYellow,
                             art::kPlayHalfRed,
                             art::kPlayHalfGreen,
                             art::kPlayHalfPurple,
                             art::kPlayHalfYellow,
                             0,
                             {7, 12},
                             {6, 12},
                             {4, 12},
                             {5, 13}};

void Draw(Image& out, int id, Point at) {
    // 0 stands for no picture, so callers can pass the result of a lookup without testing it.
    if (id != 0) {
        DrawTransparent(out, art::LoadArt(id), at.x, at.y);
    }
}

void Draw(Image& out, int id, Point at, Point offset) {
    Draw(out, id, Point{at.x + offset.x, at.y + offset.y});
}

// The faces of one card slot: one colour, a half-known card, or two colours.
void DrawFaces(Image& out, const RowArt& row, char l, char r, char s, Point q) {
    // The characters l and r are the two colours read for the card and s is its symbol. "RR7"
    // gives a red face, "RG7" a red face with a green half over it, "R.7" no face at all, and
    // "RR." none either, because a colour without a symbol is not drawn.
    if (l == r) {
        if (s != '.' && IsColour(l)) {
            Draw(out, row.Face(l), q);
        }
        // A wild card shows yellow over whatever colour was read for it.
        if (s == 'W') {
            Draw(out, row.faceYellow, q);
        }
    } else if (l == '.' || r == '.') {
        if (s == 'W') {
            Draw(out, row.faceYellow, q);
        }
    } else if (s != '.') {
        // The full face has to come first, as the half-face covers part of it. In the hand the
        // half starts at x 9, leaving l on the left; in the play row it starts at 0, leaving l on
        // the right.
        Draw(out, row.Face(l), q);
        Draw(out, row.Half(r), q, Point{row.halfDx, 0});
    }
}

void DrawSymbol(Image& out, const RowArt& row, char l, char r, char s, Point q) {
    // Handled before the colour test below, so a wild card gets its glyph even when both colours
    // are '.'.
    if (s == 'W') {
        Draw(out, art::kGlyphWild, q, row.wild);
        return;
    }
    // Needs both colours, matching DrawFaces: "R.7" has no face, so it gets no digit either.
    if (((s >= '1' && s <= '9') || s == 'T') && l != '.' && r != '.') {
        const Point offset = s == '5' ? row.five : s == 'T' ? row.ten : row.digit;
        Draw(out, art::GlyphFor(s), q, offset);
    }
}

// One row of card slots: every face of the row first, then every symbol.
void DrawRow(Image& out, std::string_view board, const RowArt& row, int firstSlot, int slots) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = firstSlot; k < firstSlot + slots; ++k) {
            // A slot is three characters, so slot 8, the first of the play row, reads positions
            // 24, 25 and 26.
            const char l = At(board, 3 * k);
            const char r = At(board, 3 * k + 1);
            const char s = At(board, 3 * k + 2);
            const Point q = BoardPositionPoint(3 * k);
            if (pass == 0) {
                DrawFaces(out, row, l, r, s, q);
            } else {
                DrawSymbol(out, row, l, r, s, q);
            }
        }
    }
}

}  // namespace

Point BoardPositionPoint(int position) {
    if (position < 0 || position >= kLength) {
        return kNoHint;
    }
    if (position < 24) {
        // The integer division gives the three characters of a slot one point: positions 6, 7 and
        // 8 all give 6 / 3 = 2, so x = 5 + 25 * 2 = 55.
        return {5 + 25 * (position / 3), 90};
    }
    if (position < 36) {
        return {5 + 25 * ((position - 24) / 3), 20};
    }
    switch (position) {
        case 36:
            return {6, 60};
        case 37:
            return {36, 60};
        case 38:
            return {122, 60};
        case 39:
            return {152, 60};
        case 51:
        case 55:
        case 56:
            return kNoHint;
        case 57:
            return {100, 140};
        default:
            break;
    }
    if (position >= 41 && position <= 49) {
        // The pick grid is numbered row by row, three cells to a row: position 46 is cell 5,
        // column 2 of row 1, so it lies at (120, 55).
        const int cell = position - 41;
        return {30 + 45 * (cell % 3), 20 + 35 * (cell / 3)};
    }
    // 40, 50, 52, 53, 54: the marker spot.
    return {60, 130};
}

void DrawBoardPicture(std::string_view board, Point hint, Image& out) {
    if (out.Empty()) {
        out.Reset(kBoardViewSize.width, kBoardViewSize.height);
    }
    CopyFromClamped(out, art::LoadArt(art::kSkinBackground), 11, 11);

    // kNoHint is (-1, -1) and fails this test, so no arrow is drawn.
    if (hint.x >= 0 && hint.y >= 0) {
        Draw(out, art::kHintArrow, Point{hint.x, hint.y - 12});
    }
    // These five flags share one spot, so the loop stops at the first 'X' and the marker is drawn
    // once however many are set.
    for (int flag : {54, 50, 52, 53, 40}) {
        if (At(board, flag) == 'X') {
            Draw(out, art::kMarkerSpot, BoardPositionPoint(50));
            break;
        }
    }
    if (At(board, 57) == 'X') {
        Draw(out, art::kUndoLabel, BoardPositionPoint(57));
    }
    // The pick screen covers the cards: its grid is all there is to see.
    if (At(board, 40) == 'X') {
        for (int p = 41; p <= 49; ++p) {
            Draw(out, At(board, p) == 'C' ? art::kPickCellOpen : art::kPickCellClosed,
                 BoardPositionPoint(p));
        }
        return;
    }
    DrawRow(out, board, kHandRowArt, 0, 8);
    // Slots 8 to 11 are positions 24 to 35, right after the hand's 0 to 23.
    DrawRow(out, board, kPlayRowArt, 8, 4);
    for (int p = 36; p <= 39; ++p) {
        // Stays 0 for an empty or unknown power-up, and Draw then leaves the place as it is.
        int id = 0;
        switch (At(board, p)) {
            case 'W':
                id = art::kPowerUpWild;
                break;
            case 'P':
                id = art::kPowerUpPlusTwo;
                break;
            case 'B':
                id = art::kPowerUpPlusTwoGrey;
                break;
            case 'M':
                id = art::kPowerUpWildGrey;
                break;
            default:
                break;
        }
        Draw(out, id, BoardPositionPoint(p));
    }
}

}  // namespace zibbo
