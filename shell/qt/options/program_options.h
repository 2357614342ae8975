#pragma once

#include <QDialog>
#include <map>

#include "settings/options_model.h"
#include "settings/program_settings.h"
#include "shell/qt/options/options_services.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSlider;

namespace zibbo {

/// The modal dialog in which the user changes the eleven settings: it shows `record`, and OK
/// writes what it shows to the settings file. It never changes `record`, except that a
/// `PlaySpeed` outside 1 to 10 is put back to 4 when it opens; reloading the record after OK is
/// the options command's business (RunOptionsCommand).
///
/// The widgets mirror the form of an OptionsModel, which decides how it changes and what OK
/// writes; accept() is OK and reject() is Cancel and Escape.
class CProgramOptions : public QDialog {
  public:
    CProgramOptions(ProgramSettings& record, OptionsServices services, QWidget* parent = nullptr);
    ~CProgramOptions() override;

    /// The control with that identifier of the dialog's template (options_id), or null.
    QWidget* Control(int id) const;

    /// What the controls show now.
    ProgramSettings Form() const;

    /// OK: writes the settings file and closes; when the file cannot be written the user is told
    /// and the dialog stays open, so the changes are not lost.
    void accept() override;

  private:
    void CreateControls();
    void ShowForm(const ProgramSettings& form);
    void ApplySoundRule();
    void ApplyPlayAgainRule();
    void PlayAgainClicked(bool checked);
    void PlayTimeChosen(int position);
    void PutDefaults();
    void PlaySoundFile();
    void BrowseSoundFile();

    QCheckBox* CheckBoxOf(int id) const;

    OptionsServices services_;
    std::map<int, QWidget*> controls_;
    QComboBox* playTime_ = nullptr;
    QLineEdit* soundFile_ = nullptr;
    QSlider* speed_ = nullptr;
    QGroupBox* speedGroup_ = nullptr;
    OptionsModel model_;
};

}  // namespace zibbo
