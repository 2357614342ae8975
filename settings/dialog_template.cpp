/*
 * Holds the options dialog's layout as a constant table and converts its units to pixels. A caller
 * measures its font, turns the measurements into base units, and maps each control's rectangle
 * with them. The table itself stays in dialog units, so one layout serves every font.
 */
#include "settings/dialog_template.h"

#include <array>
#include <cmath>

namespace zibbo {
namespace {

using options_id::kAlwaysHint;
using options_id::kAlwaysOnTop;
using options_id::kAlwaysPlayAgain;
using options_id::kBrowseButton;
using options_id::kCancel;
using options_id::kDefault;
using options_id::kMinimizeToTray;
using options_id::kOk;
using options_id::kPlayButton;
using options_id::kPlaySoundOnStart;
using options_id::kPlayTime;
using options_id::kRainbow;
using options_id::kSoundFile;
using options_id::kSpeedGroup;
using options_id::kSpeedSlider;
using options_id::kUsePowerUps;
using options_id::kUseUndos;
using K = ControlKind;

// std::to_array takes the length from the rows, so a control can be added without changing a
// count. Row order carries meaning, so a new control belongs after its group box.
constexpr auto kControls = std::to_array<DialogControl>({
    {0, K::GroupBox, "General", {7, 7, 83, 43}},
    {kAlwaysOnTop, K::CheckBox, "Always on top", {13, 16, 66, 10}},
    {kAlwaysHint, K::CheckBox, "Always hint", {13, 27, 66, 10}},
    {kMinimizeToTray, K::CheckBox, "Minimize to tray", {13, 38, 71, 8}},
    {0, K::GroupBox, "Auto play", {93, 7, 112, 43}},
    {kAlwaysPlayAgain, K::CheckBox, "Always play again", {99, 18, 79, 10}},
    {0, K::Label, "Play Time", {100, 33, 33, 10}},
    // The height is that of the opened list; the closed box is as high as the font needs.
    {kPlayTime, K::PlayTimeList, "", {139, 31, 57, 60}},
    {0, K::GroupBox, "Sound", {7, 52, 198, 39}},
    {kPlaySoundOnStart, K::CheckBox, "Play sound on startup", {18, 61, 88, 10}},
    {kSoundFile, K::Edit, "", {17, 74, 138, 12}},
    {kPlayButton, K::IconButton, "", {162, 74, 15, 13}},
    {kBrowseButton, K::IconButton, "", {182, 74, 15, 13}},
    {kSpeedGroup, K::GroupBox, "Play Speed", {7, 95, 198, 28}},
    {kSpeedSlider, K::Slider, "", {37, 104, 140, 14}},
    {0, K::Label, "fast", {21, 108, 14, 8}},
    {0, K::Label, "slow", {177, 108, 14, 8}},
    {0, K::GroupBox, "Game play", {8, 125, 198, 27}},
    {kUseUndos, K::CheckBox, "Use undos", {20, 137, 57, 10}},
    {kUsePowerUps, K::CheckBox, "Use power ups", {131, 137, 63, 10}},
    {0, K::GroupBox, "Badge options", {7, 158, 198, 27}},
    {kRainbow, K::CheckBox, "Play for rainbow streaks only", {15, 171, 107, 10}},
    {kOk, K::DefaultButton, "OK", {23, 191, 50, 14}},
    {kDefault, K::Button, "Default", {83, 191, 50, 14}},
    {kCancel, K::Button, "Cancel", {143, 191, 50, 14}},
});

// Multiplies and divides with rounding to the nearest, halves away from zero.
int Scale(int value, int multiplier, int divisor) {
    // The product is formed in double, so it cannot overflow int. For 23 units at a base of 6 the
    // result is 23 * 6 / 4 = 34.5, rounded to 35.
    return static_cast<int>(std::lround(static_cast<double>(value) * multiplier / divisor));
}

}  // namespace

// Dividing the width of 52 letters by 26 gives twice the average; adding 1 and halving then rounds
// it. A width of 338 gives 13, then 14 / 2 = 7, for an average of 6.5.
DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int height) {
    return {(alphabetWidth / 26 + 1) / 2, height};
}

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// sum. At base 6, x 7 and width 83 give 11 + 125 = 136, while 90 units alone give 135.
DialogRect MapDialogRect(DialogRect units, DialogBaseUnits base) {
    return {Scale(units.x, base.x, 4), Scale(units.y, base.y, 8), Scale(units.width, base.x, 4),
            Scale(units.height, base.y, 8)};
}

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const DialogControl> OptionsControls() {
    return kControls;
}

}  // namespace zibbo
