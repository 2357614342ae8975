/*
 * Builds a dialog template in memory, runs it modally over the owner window and opens one of the
 * maker's pages when its link is activated. RunAboutBox makes the template and a small font first,
 * then hands both to the system. The font travels as the dialog's init parameter to AboutProc,
 * which passes it on to the two notices. Template and font are locals of RunAboutBox, so they
 * outlive the dialog because the modal call returns only after it has closed.
 */
#include "shell/win32/app/about_box.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "app/ids.h"
#include "app/window_scale.h"
#include "shell/win32/app/dialog_template_writer.h"
#include "shell/win32/app/gdi_handles.h"
#include "shell/win32/app/window_dpi.h"
#include "support/program_info.h"

namespace zibbo::win32 {

namespace {

constexpr int kContactLink = ids::kAboutContactArea;
constexpr int kWebsiteLink = ids::kAboutWebsiteArea;

// The Linux box's layout: product, rights, the two links and the two notices.
std::vector<WORD> BuildTemplate() {
    // The link control makes the part between the tags clickable. The markup carries no target:
    // AboutProc picks the page from the control's identifier, so the text shown here can change
    // without touching what is opened.
    const std::string website = "<a>" + std::string(MakerHost()) + "</a>";
    const std::string contact = "<a>" + MakerSupportEmail() + "</a>";
    TemplateWriter t;
    t.Dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 10,
             DialogRect{0, 0, 237, 140}, "About " + std::string(kProductName));
    // Controls that no code addresses later share the identifier -1; the links and the notices
    // need their own because AboutProc looks for them.
    t.Item(SS_ICON, {11, 17, 20, 20}, -1, kStaticClass, nullptr, "", ids::kAppIcon);
    t.Item(SS_LEFT | SS_NOPREFIX, {40, 10, 119, 8}, -1, kStaticClass, nullptr, kAboutVersionLine);
    t.Item(SS_LEFT | SS_NOPREFIX, {40, 25, 181, 25}, -1, kStaticClass, nullptr,
           "Copyright \u00a9 Fenwright Software.\nAll rights reserved.");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, {180, 7, 50, 14}, IDOK, kButtonClass, nullptr, "OK");
    t.Item(SS_CENTER, {9, 51, 88, 8}, -1, kStaticClass, nullptr, "Contact");
    t.Item(SS_CENTER, {137, 51, 88, 8}, -1, kStaticClass, nullptr, "Website");
    t.Item(WS_TABSTOP, {7, 61, 110, 11}, kContactLink, 0, WC_LINK, contact);
    t.Item(WS_TABSTOP, {137, 61, 96, 11}, kWebsiteLink, 0, WC_LINK, website);
    const DWORD notice = SS_CENTER | SS_SUNKEN | SS_NOPREFIX;
    t.Item(notice, {7, 74, 223, 24}, ids::kAboutLegalNotice, kStaticClass, nullptr,
           AboutLegalNotice());
    t.Item(notice, {7, 99, 223, 37}, ids::kAboutTrademarkNotice, kStaticClass, nullptr,
           AboutTrademarkNotice());
    return t.Take();
}

void Open(HWND owner, const std::string& url) {
    ShellExecuteW(owner, L"open", Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The notices in the small light face the box always had.
            for (const int id : {ids::kAboutLegalNotice, ids::kAboutTrademarkNotice}) {
                // lParam is the last argument of DialogBoxIndirectParamW, here the font handle. No
                // redraw is asked for, as the dialog is not on the screen yet.
                SendDlgItemMessageW(dialog, id, WM_SETFONT, WPARAM(lParam), FALSE);
            }
            return TRUE;
        case WM_COMMAND:
            // No control of the template has IDCANCEL; the dialog manager sends it for Escape and
            // the close box.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // A link reports the mouse as NM_CLICK and the Enter key as NM_RETURN; both must pass
            // for keyboard users to reach the pages.
            if (header->code != NM_CLICK && header->code != NM_RETURN) {
                return FALSE;
            }
            if (header->idFrom == UINT_PTR(kWebsiteLink)) {
                Open(dialog, MakerHomeUrl());
            } else if (header->idFrom == UINT_PTR(kContactLink)) {
                Open(dialog, MakerContactUrl());
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

void RunAboutBox(HWND owner) {
    const std::vector<WORD> words = BuildTemplate();
    // Kept until the box has gone: its two notices draw with it, 9 pixels at 96 DPI and larger
    // with the box's own font on the owner's monitor.
    const int height = ScaledLength(9, WindowScaleForDpi(WindowDpi(owner)));
    // A negative height asks for the height of the characters themselves, without the internal
    // leading a positive one would include.
    const FontPtr notices(CreateFontW(-height, 0, 0, 0, FW_EXTRALIGHT, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner, &AboutProc,
                            reinterpret_cast<LPARAM>(notices.get()));
}

}  // namespace zibbo::win32
