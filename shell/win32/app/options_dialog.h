#pragma once

// The options dialog on the Windows API: a modal dialog made at run time from the shared template
// (controls, texts and rectangles in dialog units), so Windows maps the units with the dialog's
// own font exactly as it does for a dialog resource. OptionsModel decides every rule; the dialog
// only mirrors the form in its controls.

#include <windows.h>

#include <string>

#include "settings/options_model.h"
#include "settings/program_settings.h"
#include "shell/win32/app/gdi_handles.h"
#include "shell/win32/app/window_class.h"

namespace zibbo::win32 {

class OptionsDialog {
  public:
    explicit OptionsDialog(ProgramSettings& record) : model_(record) {}
    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    /// Runs the dialog modal over `owner`; true after OK, when the settings file was written.
    bool Run(HWND owner);

  private:
    friend struct DialogProcedure<OptionsDialog>;
    void Attach(HWND dialog) {
        dialog_ = dialog;
        Init();
    }
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Init();
    ProgramSettings Form() const;
    void ShowForm(const ProgramSettings& form);
    void ApplyRules();
    void ShowSpeedCaption();
    void PlayChosenSound() const;
    void Browse();
    void Accept();
    bool Checked(int id) const;
    void Check(int id, bool on);

    OptionsModel model_;
    HWND dialog_ = nullptr;
    IconPtr playIcon_;
    IconPtr folderIcon_;
};

}  // namespace zibbo::win32
