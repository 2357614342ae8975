#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/program_settings.h"

namespace zibbo {

/// The file to play for a `SoundFile` value: an absolute name as it is, any other relative to
/// the executable's directory (ResolveProgramPath against GetProgramDirectory); nothing for an
/// empty name. The options dialog's play button and the start-up sound both play this.
std::optional<std::string> SoundFileToPlay(std::string_view soundFile);

/// The sound the main window plays once when it opens: nothing when "Play sound on startup" is
/// off or no sound file is named.
std::optional<std::string> StartupSound(const ProgramSettings& settings);

}  // namespace zibbo
