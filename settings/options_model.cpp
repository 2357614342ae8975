/*
 * Carries the options dialog's values from the live record to the settings file: user changes go
 * through the shared option rules on a private form, and only Ok() writes anything out.
 */
#include "settings/options_model.h"

#include "settings/options_rules.h"
#include "settings/settings_file.h"

namespace zibbo {

OptionsModel::OptionsModel(ProgramSettings& record)
    : form_(OpenOptionsForm(record)), shownPlayAgain_(form_.AlwaysPlayAgain) {}

void OptionsModel::ClickPlayAgain(bool checked) {
    // The form may already hold the clicked state; putting back the last shown one lets
    // SetAlwaysPlayAgain see a real checked-to-unchecked change.
    form_.AlwaysPlayAgain = shownPlayAgain_;
    SetAlwaysPlayAgain(form_, checked);
    shownPlayAgain_ = form_.AlwaysPlayAgain;
}

void OptionsModel::ChoosePlayTime(int position) {
    zibbo::ChoosePlayTime(form_, position);
    shownPlayAgain_ = form_.AlwaysPlayAgain;
}

void OptionsModel::PutDefaults() {
    form_ = ProgramSettings{};
    shownPlayAgain_ = form_.AlwaysPlayAgain;
}

bool OptionsModel::Ok(CConfig& config, std::string* error) {
    if (!SaveSettings(SettingsToSave(form_), config)) {
        if (error != nullptr) {
            *error = "The settings could not be saved to " + config.Path() +
                     ". Check that the file and its folder may be written.";
        }
        return false;
    }
    return true;
}

}  // namespace zibbo
