/*
 * Moves settings between the record and the INI file through one table of section, key and member.
 * Loading and saving both walk that table and let the member's type pick the conversion, so a new
 * row is enough to have a setting read and written. Loading then corrects the values, which is why
 * code after it can rely on a play speed of 1 to 10. Saving gathers every row first and hands them
 * to the config in one call.
 */
#include "settings/settings_file.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zibbo {
namespace {

// One row per setting, in the order they are read and written. The section and key are the
// file's; the default is the record's own initial value.
struct Entry {
    std::string_view section;
    std::string_view key;
    // A pointer to the member, so one row serves any record; the alternative held tells the
    // visitors which type to convert.
    std::variant<int ProgramSettings::*, bool ProgramSettings::*, std::string ProgramSettings::*>
        field;
};

// TickerAddress has no row, which is what keeps it out of saves. The colon is part of each key's
// text.
constexpr std::array<Entry, 11> kEntries{{
    {"SPEED", "PlaySpeed:", &ProgramSettings::PlaySpeed},
    {"GENERAL", "AlwaysHint:", &ProgramSettings::AlwaysHint},
    {"GENERAL", "MinimizeToTray:", &ProgramSettings::MinimizeToTray},
    {"GENERAL", "AlwaysOnTop:", &ProgramSettings::AlwaysOnTop},
    {"AUTO-PLAY", "AlwaysPlayAgain:", &ProgramSettings::AlwaysPlayAgain},
    {"AUTO-PLAY", "PlayTime:", &ProgramSettings::PlayTime},
    {"SOUND", "PlaySoundOnStart2:", &ProgramSettings::PlaySoundOnStart2},
    {"SOUND", "SoundFile:", &ProgramSettings::SoundFile},
    {"GAME PLAY", "UseUndos:", &ProgramSettings::UseUndos},
    {"GAME PLAY", "UsePowerUps:", &ProgramSettings::UsePowerUps},
    {"GAME PLAY", "rainbow:", &ProgramSettings::rainbow},
}};

}  // namespace

int NormalisedPlaySpeed(int playSpeed) {
    // This resets and does not clamp: 0 and 11 both give 4, not the nearer end.
    return playSpeed < 1 || playSpeed > 10 ? 4 : playSpeed;
}

void ApplyPlayAgainRule(ProgramSettings& settings) {
    // A stored -1, no selection, is below 6 too and also turns the switch on.
    if (settings.PlayTime < 6) {
        settings.AlwaysPlayAgain = true;
    }
}

void LoadSettings(ProgramSettings& settings, const CConfig& config) {
    // An untouched record supplies the fallbacks, so a key missing on a reload gives its default
    // and not the value loaded before.
    static const ProgramSettings kDefaults;
    for (const Entry& entry : kEntries) {
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(settings.*field)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    settings.*field = config.ReadString(entry.section, entry.key, kDefaults.*field);
                } else {
                    const int32_t value = config.ReadInt(entry.section, entry.key,
                                                         static_cast<int32_t>(kDefaults.*field));
                    if constexpr (std::is_same_v<T, bool>) {
                        // Any non-zero number counts as true, though saves write 1.
                        settings.*field = value != 0;
                    } else {
                        settings.*field = value;
                    }
                }
            },
            entry.field);
    }
    settings.TickerAddress = config.ReadString("TICKER", "TickerAddress:", kDefaults.TickerAddress);
    // The rules run last because the loop stores the file's numbers unchecked.
    settings.PlaySpeed = NormalisedPlaySpeed(settings.PlaySpeed);
    ApplyPlayAgainRule(settings);
}

void LoadSettings() {
    LoadSettings(Settings(), CConfig());
}

bool SaveSettings(const ProgramSettings& settings, CConfig& config) {
    // One replacement of the file for all eleven: the same bytes as eleven single writes, but a
    // crash cannot leave half a save behind, and the disk is flushed once.
    std::vector<IniAssignment> writes;
    writes.reserve(kEntries.size());
    for (const Entry& entry : kEntries) {
        std::visit(
            [&](auto field) {
                using T = std::remove_cvref_t<decltype(settings.*field)>;
                // The record is const here, so const must be stripped as well or a string would
                // never match std::string.
                if constexpr (std::is_same_v<T, std::string>) {
                    writes.push_back({entry.section, entry.key, settings.*field});
                } else {
                    writes.push_back({entry.section, entry.key,
                                      std::to_string(static_cast<int32_t>(settings.*field))});
                }
            },
            entry.field);
    }
    return config.WriteStrings(writes);
}

bool SaveSettings(const ProgramSettings& settings) {
    // A named object is needed because the overload takes a non-const reference.
    CConfig config;
    return SaveSettings(settings, config);
}

}  // namespace zibbo
