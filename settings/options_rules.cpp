/*
 * Turns stored settings into what the dialog may show and back into what the file may hold, so
 * out-of-range play times and multi-line sound names are corrected on the way out.
 */
#include "settings/options_rules.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "settings/settings_file.h"

namespace zibbo {

ProgramSettings OpenOptionsForm(ProgramSettings& record) {
    // The record is corrected before it is copied, so both carry the same speed: a stored 0
    // becomes 4 in each.
    record.PlaySpeed = NormalisedPlaySpeed(record.PlaySpeed);
    ProgramSettings form = record;
    form.PlayTime = PlayTimeSelection(form.PlayTime);
    return form;
}

std::string PlaySpeedCaption(int playSpeed) {
    char text[48];
    std::snprintf(text, sizeof text, "Play Speed        %d  ", playSpeed);
    return text;
}

void SetAlwaysPlayAgain(ProgramSettings& form, bool checked) {
    // Only a change from checked counts; unchecking an already unchecked form keeps its play time.
    if (form.AlwaysPlayAgain && !checked) {
        form.PlayTime = kNeverStop;
    }
    form.AlwaysPlayAgain = checked;
}

void ChoosePlayTime(ProgramSettings& form, int position) {
    form.PlayTime = PlayTimeSelection(position);
    form.AlwaysPlayAgain = true;
}

int PlayTimeSelection(int playTime) {
    // With seven items, 0 to 6 pass through and 7 gives -1.
    return playTime >= 0 && playTime < static_cast<int>(std::size(kPlayTimeItems)) ? playTime
                                                                                   : kNoPlayTime;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != '\r' && c != '\n'; });
    return out;
}

ProgramSettings SettingsToSave(const ProgramSettings& form) {
    ProgramSettings settings = form;
    settings.SoundFile = WithoutLineBreaks(form.SoundFile);
    settings.PlayTime = PlayTimeSelection(form.PlayTime);
    return settings;
}

}  // namespace zibbo
