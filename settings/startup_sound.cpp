/*
 * Decides which sound file, if any, is to be played, and leaves the playing to the caller.
 */
#include "settings/startup_sound.h"

#include "settings/program_paths.h"

namespace zibbo {

std::optional<std::string> SoundFileToPlay(std::string_view soundFile) {
    // An empty name would otherwise resolve to the program directory itself.
    if (soundFile.empty()) {
        return std::nullopt;
    }
    return ResolveProgramPath(GetProgramDirectory(), soundFile);
}

std::optional<std::string> StartupSound(const ProgramSettings& settings) {
    if (!settings.PlaySoundOnStart2) {
        return std::nullopt;
    }
    return SoundFileToPlay(settings.SoundFile);
}

}  // namespace zibbo
