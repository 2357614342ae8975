/*
 * Turns card symbols and resource numbers into decoded pictures. GlyphFor gives a number, and
 * LoadArt turns a number into an image, either straight from the template bitmaps or, at scale 2,
 * from a cache of decoded PNGs shared by the whole process. The scale 2 path falls back to the
 * plain one, so a caller can get an image of half the size it asked for and has to check its
 * dimensions.
 */
#include "ui/picture/art.h"

#include <map>
#include <mutex>

#include "res/bitmap_resources.h"
#include "vision/imaging.h"
#include "vision/png_codec.h"

namespace zibbo::art {
namespace {

constexpr Size kFace{100, 28};
constexpr Size kCard{21, 26};
constexpr Size kHalf{10, 24};
constexpr Size kDigit{6, 9};

// Constant static storage, so the span from AllArt stays valid for the whole run. A picture that
// departs from its group's size has the size written out: glyph 174 is 4 wide and 178 is 7,
// against 6 for the other digits.
constexpr ArtEntry kAll[] = {
    {kSkinBackground, kSkinSize},
    {138, kFace},
    {139, kFace},
    {140, kFace},
    {141, kFace},
    {142, kFace},
    {143, kFace},
    {144, kFace},
    {145, kFace},
    {146, kFace},
    {147, kFace},
    {148, kFace},
    {149, kFace},
    {150, kFace},
    {151, kFace},
    {152, kFace},
    {153, kFace},
    {154, kFace},
    {155, kFace},
    {259, kFace},
    {260, kFace},
    {261, kFace},
    {262, kFace},
    {263, kFace},
    {264, kFace},
    {kHandFaceRed, kCard},
    {kHandFaceGreen, kCard},
    {kHandFaceYellow, kCard},
    {kHandFacePurple, kCard},
    {kPlayFaceYellow, kCard},
    {kPlayFaceGreen, Size{19, 24}},
    {kPlayFacePurple, kCard},
    {kPlayFaceRed, kCard},
    {kHandHalfYellow, kHalf},
    {kHandHalfGreen, kHalf},
    {kHandHalfPurple, kHalf},
    {kHandHalfRed, kHalf},
    {kPlayHalfPurple, kHalf},
    {kPlayHalfRed, kHalf},
    {kPlayHalfYellow, kHalf},
    {kPlayHalfGreen, kHalf},
    {173, kDigit},
    {174, Size{4, 9}},
    {175, kDigit},
    {176, kDigit},
    {177, kDigit},
    {178, Size{7, 9}},
    {179, kDigit},
    {180, kDigit},
    {181, kDigit},
    {kGlyphTen, Size{12, 9}},
    {kGlyphWild, Size{10, 7}},
    {kPowerUpWild, Size{13, 10}},
    {kPowerUpPlusTwo, Size{20, 11}},
    {kPowerUpPlusTwoGrey, Size{20, 11}},
    {kPowerUpWildGrey, Size{13, 10}},
    {kPickCellOpen, Size{27, 16}},
    {kPickCellClosed, Size{27, 16}},
    {kHintArrow, Size{23, 23}},
    {kMarkerSpot, Size{35, 33}},
    {kUndoLabel, Size{30, 13}},
};

}  // namespace

int GlyphFor(char symbol) {
    // '9' comes before '1' in the resource numbers.
    if (symbol >= '1' && symbol <= '8') {
        // '1' gives 174, '5' gives 178 and '8' gives 181.
        return 174 + (symbol - '1');
    }
    switch (symbol) {
        case '9':
            return 173;
        case 'T':
            return kGlyphTen;
        case 'W':
            return kGlyphWild;
        default:
            return 0;
    }
}

std::span<const ArtEntry> AllArt() {
    return kAll;
}

const Image& LoadArt(int id) {
    return LoadTemplateBitmap(id);
}

int ArtScaleFor(double devicePixelRatio) {
    return devicePixelRatio >= 1.5 ? 2 : 1;
}

const Image& LoadArt(int id, int scale) {
    if (scale != 2) {
        return LoadArt(id);
    }
    // Decoded once; std::map keeps every picture at a fixed address for the whole run.
    static std::mutex mutex;
    static std::map<int, Image> decoded;
    // Held through the decoding too, so a second thread asking for the same picture waits and then
    // finds it finished.
    std::lock_guard lock(mutex);
    // The entry is made before decoding and stays even if nothing could be decoded, so a missing
    // 2x picture is looked up once, not at each paint.
    auto [it, inserted] = decoded.try_emplace(id);
    if (inserted) {
        const auto bytes = DoubleBitmapResource(id);
        if (!bytes.empty()) {
            DecodePng(bytes, it->second, nullptr, "built-in 2x bitmap " + std::to_string(id));
        }
    }
    // Tested on each call, since an empty entry left by an earlier call must lead to the 1x
    // picture as well.
    if (it->second.Empty()) {
        return LoadArt(id);
    }
    return it->second;
}

}  // namespace zibbo::art
