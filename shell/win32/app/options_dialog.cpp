#include "shell/win32/app/options_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstring>
#include <vector>

#include "app/ids.h"
#include "app/window_scale.h"
#include "platform/win32/utf16.h"
#include "settings/config.h"
#include "settings/dialog_template.h"
#include "settings/options_rules.h"
#include "settings/program_paths.h"
#include "settings/startup_sound.h"
#include "shell/win32/app/dialog_template_writer.h"
#include "shell/win32/app/window_dpi.h"

namespace zibbo::win32 {

namespace {

using namespace options_id;

std::vector<WORD> BuildTemplate() {
    TemplateWriter t;
    const auto controls = OptionsControls();
    // A fixed dialog with a title and no close box: it ends with OK, Cancel or Escape.
    t.Dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION, controls.size(), kOptionsSize,
             kOptionsTitle);
    for (const DialogControl& c : controls) {
        switch (c.kind) {
            case ControlKind::GroupBox:
                t.Item(BS_GROUPBOX, c.units, c.id, kButtonClass, nullptr, c.text);
                break;
            case ControlKind::CheckBox:
                t.Item(BS_AUTOCHECKBOX | WS_TABSTOP, c.units, c.id, kButtonClass, nullptr, c.text);
                break;
            case ControlKind::Label:
                t.Item(SS_LEFT, c.units, c.id == 0 ? -1 : c.id, kStaticClass, nullptr, c.text);
                break;
            case ControlKind::PlayTimeList:
                t.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, c.units, c.id, kComboBoxClass,
                       nullptr, "");
                break;
            case ControlKind::Edit:
                t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, c.units, c.id, kEditClass, nullptr,
                       "");
                break;
            case ControlKind::IconButton:
                t.Item(BS_PUSHBUTTON | BS_ICON | WS_TABSTOP, c.units, c.id, kButtonClass, nullptr,
                       "");
                break;
            case ControlKind::Slider:
                t.Item(TBS_HORZ | TBS_AUTOTICKS | TBS_BOTH | WS_TABSTOP, c.units, c.id, 0,
                       TRACKBAR_CLASSW, "");
                break;
            case ControlKind::DefaultButton:
                t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, c.units, c.id, kButtonClass, nullptr, c.text);
                break;
            case ControlKind::Button:
                t.Item(BS_PUSHBUTTON | WS_TABSTOP, c.units, c.id, kButtonClass, nullptr, c.text);
                break;
        }
    }
    return t.Take();
}

IconPtr SmallIcon(int id, int size) {
    return IconPtr(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
}

}  // namespace

bool OptionsDialog::Run(HWND owner) {
    const std::vector<WORD> words = BuildTemplate();
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
        &DialogProcedure<OptionsDialog>::Proc, reinterpret_cast<LPARAM>(this));
    dialog_ = nullptr;
    return result == IDOK;
}

void OptionsDialog::Init() {
    // 16 pixels at 96 DPI, larger with the dialog's font on a monitor of a higher DPI.
    const int iconSize = ScaledLength(16, WindowScaleForDpi(WindowDpi(dialog_)));
    playIcon_ = SmallIcon(ids::kSmallPlayIcon, iconSize);
    folderIcon_ = SmallIcon(ids::kSmallFolderIcon, iconSize);
    SendDlgItemMessageW(dialog_, kPlayButton, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(playIcon_.get()));
    SendDlgItemMessageW(dialog_, kBrowseButton, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(folderIcon_.get()));
    for (std::string_view item : kPlayTimeItems) {
        SendDlgItemMessageW(dialog_, kPlayTime, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(Utf8ToWide(item).c_str()));
    }
    SendDlgItemMessageW(dialog_, kSpeedSlider, TBM_SETRANGE, TRUE,
                        MAKELPARAM(kFastestSpeed, kSlowestSpeed));
    SendDlgItemMessageW(dialog_, kSpeedSlider, TBM_SETPAGESIZE, 0, 1);
    ShowForm(model_.Form());
    ApplyRules();
    SetFocus(GetDlgItem(dialog_, kAlwaysOnTop));
}

bool OptionsDialog::Checked(int id) const {
    return IsDlgButtonChecked(dialog_, id) == BST_CHECKED;
}

void OptionsDialog::Check(int id, bool on) {
    CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED);
}

ProgramSettings OptionsDialog::Form() const {
    ProgramSettings form = model_.Form();
    form.PlaySpeed = static_cast<int>(SendDlgItemMessageW(dialog_, kSpeedSlider, TBM_GETPOS, 0, 0));
    form.AlwaysHint = Checked(kAlwaysHint);
    form.MinimizeToTray = Checked(kMinimizeToTray);
    form.AlwaysOnTop = Checked(kAlwaysOnTop);
    form.AlwaysPlayAgain = Checked(kAlwaysPlayAgain);
    form.PlayTime = static_cast<int>(SendDlgItemMessageW(dialog_, kPlayTime, CB_GETCURSEL, 0, 0));
    form.PlaySoundOnStart2 = Checked(kPlaySoundOnStart);
    const HWND edit = GetDlgItem(dialog_, kSoundFile);
    std::wstring text(std::size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    form.SoundFile = WithoutLineBreaks(WideToUtf8(text));
    form.UseUndos = Checked(kUseUndos);
    form.UsePowerUps = Checked(kUsePowerUps);
    form.rainbow = Checked(kRainbow);
    return form;
}

void OptionsDialog::ShowForm(const ProgramSettings& form) {
    SendDlgItemMessageW(dialog_, kSpeedSlider, TBM_SETPOS, TRUE, form.PlaySpeed);
    ShowSpeedCaption();
    Check(kAlwaysHint, form.AlwaysHint);
    Check(kMinimizeToTray, form.MinimizeToTray);
    Check(kAlwaysOnTop, form.AlwaysOnTop);
    Check(kAlwaysPlayAgain, form.AlwaysPlayAgain);
    SendDlgItemMessageW(dialog_, kPlayTime, CB_SETCURSEL,
                        static_cast<WPARAM>(PlayTimeSelection(form.PlayTime)), 0);
    Check(kPlaySoundOnStart, form.PlaySoundOnStart2);
    SetDlgItemTextW(dialog_, kSoundFile, Utf8ToWide(form.SoundFile).c_str());
    Check(kUseUndos, form.UseUndos);
    Check(kUsePowerUps, form.UsePowerUps);
    Check(kRainbow, form.rainbow);
}

void OptionsDialog::ApplyRules() {
    model_.SetForm(Form());
    for (int id : {kSoundFile, kPlayButton, kBrowseButton}) {
        EnableWindow(GetDlgItem(dialog_, id), model_.SoundControlsEnabled());
    }
    EnableWindow(GetDlgItem(dialog_, kPlayTime), model_.PlayTimeEnabled());
}

void OptionsDialog::ShowSpeedCaption() {
    const int speed =
        static_cast<int>(SendDlgItemMessageW(dialog_, kSpeedSlider, TBM_GETPOS, 0, 0));
    SetDlgItemTextW(dialog_, kSpeedGroup, Utf8ToWide(PlaySpeedCaption(speed)).c_str());
}

void OptionsDialog::PlayChosenSound() const {
    if (const std::optional<std::string> path = SoundFileToPlay(Form().SoundFile)) {
        ::PlaySoundW(Utf8ToWide(*path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
}

void OptionsDialog::Browse() {
    const std::string start = SoundFileToPlay(Form().SoundFile).value_or(GetProgramDirectory());
    std::wstring file(MAX_PATH * 4, L'\0');
    const std::wstring initial = Utf8ToWide(start);
    if (initial.size() < file.size()) {
        std::memcpy(file.data(), initial.data(), initial.size() * sizeof(wchar_t));
    }
    static constexpr wchar_t kFilter[] = L"Wave sounds (*.wav)\0*.wav\0All files (*.*)\0*.*\0";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = dialog_;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = L"Choose the start-up sound";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&ofn)) {
        file.resize(wcslen(file.c_str()));
        SetDlgItemTextW(dialog_, kSoundFile, file.c_str());
    }
}

void OptionsDialog::Accept() {
    model_.SetForm(Form());
    CConfig config;
    std::string error;
    if (!model_.Ok(config, &error)) {
        // The dialog stays open with the user's changes.
        MessageBoxW(dialog_, Utf8ToWide(error).c_str(), Utf8ToWide(kOptionsTitle).c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(dialog_, IDOK);
}

INT_PTR OptionsDialog::Handle(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_HSCROLL:
            ShowSpeedCaption();
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            switch (id) {
                case kPlaySoundOnStart:
                    ApplyRules();
                    return TRUE;
                case kAlwaysPlayAgain:
                    if (code == BN_CLICKED) {
                        model_.SetForm(Form());
                        model_.ClickPlayAgain(Checked(kAlwaysPlayAgain));
                        ShowForm(model_.Form());
                        ApplyRules();
                    }
                    return TRUE;
                case kPlayTime:
                    if (code == CBN_SELCHANGE) {
                        model_.SetForm(Form());
                        model_.ChoosePlayTime(static_cast<int>(
                            SendDlgItemMessageW(dialog_, kPlayTime, CB_GETCURSEL, 0, 0)));
                        ShowForm(model_.Form());
                        ApplyRules();
                    }
                    return TRUE;
                case kPlayButton:
                    PlayChosenSound();
                    return TRUE;
                case kBrowseButton:
                    Browse();
                    return TRUE;
                case kDefault:
                    model_.PutDefaults();
                    ShowForm(model_.Form());
                    ApplyRules();
                    return TRUE;
                case IDOK:
                    Accept();
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog_, IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

}  // namespace zibbo::win32
