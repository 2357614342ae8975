#pragma once

// The options dialog's model, without a toolkit: the values its controls show (a ProgramSettings
// of its own, "the form"), which controls are enabled, what a click on "Always play again", a
// choice of play time and "Default" do, and what OK writes. A shell's dialog mirrors the form in
// its widgets, hands each user change here and shows the form again. Cancel is the dialog closing
// without Ok(): nothing is written and the record stays as it was.

#include <string>

#include "settings/config.h"
#include "settings/program_settings.h"

namespace zibbo {

class OptionsModel {
  public:
    /// The form for `record` (OpenOptionsForm: a play speed outside 1 to 10 is put back to 4 in
    /// the record too).
    explicit OptionsModel(ProgramSettings& record);

    const ProgramSettings& Form() const { return form_; }
    /// What the widgets show now, read back by the shell before each rule and before OK.
    void SetForm(const ProgramSettings& form) { form_ = form; }

    /// The sound file box and its two buttons follow "Play sound on startup".
    bool SoundControlsEnabled() const { return form_.PlaySoundOnStart2; }
    /// The play-time list follows "Always play again".
    bool PlayTimeEnabled() const { return form_.AlwaysPlayAgain; }

    /// "Always play again" clicked to `checked`: unchecking selects "Never Stop".
    void ClickPlayAgain(bool checked);
    /// A play time chosen from the list: "Always play again" is checked with it.
    void ChoosePlayTime(int position);
    /// "Default": every control shows the setting's default.
    void PutDefaults();

    /// OK: writes the form to the settings file behind `config`. The record is left alone:
    /// reloading it is the options command's business once the dialog has closed. False when
    /// the file could not be written; `error` then says where, and the dialog stays open with
    /// the user's changes.
    bool Ok(CConfig& config, std::string* error);

  private:
    ProgramSettings form_;
    /// "Always play again" as last shown: a click's rule depends on what it changes from.
    bool shownPlayAgain_ = false;
};

}  // namespace zibbo
