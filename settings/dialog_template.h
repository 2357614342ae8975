#pragma once

#include <span>
#include <string_view>

// The options dialog's template: its controls with their identifiers, texts and rectangles in
// dialog units, and the arithmetic that turns dialog units into pixels for a font. A dialog unit
// is a quarter of the font's average character width across and an eighth of its height down,
// so the dialog keeps its proportions at any font size.

namespace zibbo {

/// A rectangle in dialog units or pixels: left, top, width, height (not inclusive corners).
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DialogRect&) const = default;
};

/// A font's dialog base units in pixels: average character width and character height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

/// The base units of a font whose 52 letters "A".."Z", "a".."z" measure `alphabetWidth` pixels
/// and whose lines are `height` pixels high: the average width rounded to the nearest pixel.
DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int height);

/// A rectangle in dialog units as pixels, each side rounded to the nearest pixel.
DialogRect MapDialogRect(DialogRect units, DialogBaseUnits base);

enum class ControlKind {
    GroupBox,
    CheckBox,
    Label,
    PlayTimeList,
    Edit,
    IconButton,
    Slider,
    DefaultButton,
    Button,
};

struct DialogControl {
    int id;  // 0 for controls that nothing refers to (group boxes and labels)
    ControlKind kind;
    std::string_view text;
    DialogRect units;
};

/// Control identifiers of the options dialog.
namespace options_id {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kSpeedGroup = 1001;
inline constexpr int kUseUndos = 1011;
inline constexpr int kUsePowerUps = 1012;
inline constexpr int kRainbow = 1013;
inline constexpr int kPlayButton = 1036;
inline constexpr int kBrowseButton = 1037;
inline constexpr int kSoundFile = 1040;
inline constexpr int kPlayTime = 1041;
inline constexpr int kAlwaysPlayAgain = 1042;
inline constexpr int kAlwaysOnTop = 1043;
inline constexpr int kAlwaysHint = 1044;
inline constexpr int kSpeedSlider = 1045;
inline constexpr int kPlaySoundOnStart = 1047;
inline constexpr int kDefault = 1161;
inline constexpr int kMinimizeToTray = 1263;
}  // namespace options_id

inline constexpr std::string_view kOptionsTitle = "Program options";
/// The dialog's client area in dialog units.
inline constexpr DialogRect kOptionsSize{0, 0, 214, 212};

/// The controls in tab and stacking order: each group box comes before the controls it frames.
std::span<const DialogControl> OptionsControls();

}  // namespace zibbo
