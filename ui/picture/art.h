#pragma once

// The resource numbers of the assistant's own pictures (res/bitmaps/<number>.bmp, drawn from the
// sources in res/art/) and the sizes they are drawn at. Every picture is a 24-bit bitmap; in the
// sprites pure white (255, 255, 255) is transparent.

#include <span>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo::art {

/// The main window's skin, 227 x 328.
inline constexpr int kSkinBackground = 156;
inline constexpr Size kSkinSize{227, 328};

/// One face set of a bitmap button, in the order normal, hot, pressed, disabled; 100 x 28 each.
struct FaceSet {
    int normal;
    int hot;
    int pressed;
    int disabled;
};
inline constexpr Size kButtonFaceSize{100, 28};
inline constexpr FaceSet kAutoPlayFaces{150, 151, 152, 264};
inline constexpr FaceSet kStopFaces{153, 154, 155, 259};
inline constexpr FaceSet kPlayHintFaces{144, 145, 146, 262};
inline constexpr FaceSet kShowHintFaces{147, 148, 149, 263};
inline constexpr FaceSet kCollapseFaces{138, 139, 140, 260};
inline constexpr FaceSet kExpandFaces{141, 142, 143, 261};

// Board view sprites. Card colours are listed green, red, purple, yellow.
inline constexpr int kHandFaceGreen = 159;
inline constexpr int kHandFaceRed = 158;
inline constexpr int kHandFacePurple = 172;
inline constexpr int kHandFaceYellow = 171;
inline constexpr int kPlayFaceGreen = 195;
inline constexpr int kPlayFaceRed = 197;
inline constexpr int kPlayFacePurple = 196;
inline constexpr int kPlayFaceYellow = 194;
inline constexpr int kHandHalfRed = 215;
inline constexpr int kHandHalfGreen = 213;
inline constexpr int kHandHalfPurple = 214;
inline constexpr int kHandHalfYellow = 208;
inline constexpr int kPlayHalfRed = 217;
inline constexpr int kPlayHalfGreen = 219;
inline constexpr int kPlayHalfPurple = 216;
inline constexpr int kPlayHalfYellow = 218;
inline constexpr int kGlyphTen = 182;
inline constexpr int kGlyphWild = 198;
inline constexpr int kPowerUpWild = 201;
inline constexpr int kPowerUpPlusTwo = 202;
inline constexpr int kPowerUpPlusTwoGrey = 224;
inline constexpr int kPowerUpWildGrey = 225;
inline constexpr int kPickCellOpen = 206;
inline constexpr int kPickCellClosed = 207;
inline constexpr int kHintArrow = 244;
inline constexpr int kMarkerSpot = 247;
inline constexpr int kUndoLabel = 248;

// Application icons, PNG files res/icons/<number>-<size>.png (see res/icon_resources.h).
inline constexpr int kAppIcon = 128;
inline constexpr int kPlayIcon = 133;
inline constexpr int kFolderIcon = 134;

/// Resource number of the glyph for a card symbol '1' to '9', 'T' or 'W'; 0 for anything else.
int GlyphFor(char symbol);

/// One picture of the assistant's own: resource number and the size it must have.
struct ArtEntry {
    int id;
    Size size;
};

/// Every bitmap the assistant draws with, with its size: the skin, the 24 button faces and the
/// board view's sprites.
std::span<const ArtEntry> AllArt();

/// The decoded bitmap with that resource number, loaded once and kept for the run; an empty
/// image when it is missing or unreadable, which then draws nothing.
const Image& LoadArt(int id);

/// The scale of the pictures to draw from on a screen of `devicePixelRatio` device pixels per
/// pixel: 2 (the 2x set) from 1.5 on, where enlarging the 1x picture would show, else 1.
int ArtScaleFor(double devicePixelRatio);

/// The picture at `scale` (1 or 2): at 2 its 2x form, twice as wide and tall, loaded once and
/// kept for the run; the 1x picture when it has no 2x form (the caller then enlarges it), and
/// for any other scale.
const Image& LoadArt(int id, int scale);

}  // namespace zibbo::art
