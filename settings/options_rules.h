#pragma once

#include <string>
#include <string_view>

#include "settings/program_settings.h"

// What the options dialog decides, apart from how it is drawn. The dialog keeps the values it
// shows in a ProgramSettings of its own ("the form"); these functions are its rules, so tests run
// them without a window and the widgets only mirror the form.

namespace zibbo {

/// The "Play Time" list's items; an item's position is the stored `PlayTime`.
inline constexpr std::string_view kPlayTimeItems[] = {"1 hour",  "2 hour",  "4 hour",    "8 hour",
                                                      "16 hour", "24 hour", "Never Stop"};
inline constexpr int kNeverStop = 6;
/// `PlayTime` of a list without a selection, as the file stores it.
inline constexpr int kNoPlayTime = -1;

inline constexpr int kSlowestSpeed = 10;
inline constexpr int kFastestSpeed = 1;

/// The form the dialog opens with. A `PlaySpeed` outside 1 to 10 is shown as 4 and put back to 4
/// in `record` itself; nothing else of the record changes. A `PlayTime` outside the list stays as
/// it is and means "no selection".
ProgramSettings OpenOptionsForm(ProgramSettings& record);

/// The speed group's caption for a slider position.
std::string PlaySpeedCaption(int playSpeed);

/// "Always play again" clicked: unchecking it selects "Never Stop", so a timed play never ends
/// an autoplay run that the user asked to stop after the game.
void SetAlwaysPlayAgain(ProgramSettings& form, bool checked);

/// A play time chosen from the list: choosing one always checks "Always play again".
void ChoosePlayTime(ProgramSettings& form, int position);

/// The list's selection for a `PlayTime`: kNoPlayTime when it lies outside the list.
int PlayTimeSelection(int playTime);

/// A sound file name as the settings file can hold it: an INI value is one line, so carriage
/// returns and line feeds are dropped (a name with a break would otherwise write lines of its
/// own into the file).
std::string WithoutLineBreaks(std::string_view text);

/// What OK writes: the form, with the sound file name made storable.
ProgramSettings SettingsToSave(const ProgramSettings& form);

}  // namespace zibbo
