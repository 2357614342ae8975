#pragma once

#include "settings/config.h"
#include "settings/program_settings.h"

namespace zibbo {

/// Fills `settings` from the file behind `config`: every field is overwritten, a missing file,
/// section or key gives the field's default, then the load rules apply (NormalisedPlaySpeed,
/// ApplyPlayAgainRule).
void LoadSettings(ProgramSettings& settings, const CConfig& config);

/// Fills the process-wide record Settings() from the settings file of this process.
void LoadSettings();

/// Writes the eleven settings into the file behind `config`, in the file's order, integers and
/// booleans as decimal text (booleans 0 or 1), in one replacement of the file. True when it was
/// written; a failed save leaves the file as it was and is otherwise silent, so callers may
/// ignore the result.
bool SaveSettings(const ProgramSettings& settings, CConfig& config);

/// Writes the eleven settings into the settings file of this process.
bool SaveSettings(const ProgramSettings& settings);

/// A play speed outside 1 to 10 becomes 4.
int NormalisedPlaySpeed(int playSpeed);

/// A timed play (`PlayTime` 0 to 5) always plays on into a new game: turns `AlwaysPlayAgain` on
/// when `PlayTime` is below 6. Applied at every load and each time autoplay is switched on.
void ApplyPlayAgainRule(ProgramSettings& settings);

}  // namespace zibbo
