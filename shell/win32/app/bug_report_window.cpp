/*
 * Shows a modal dialog in which the user describes a problem, picks a folder and saves a report
 * there. Run builds the template and blocks until the dialog ends; Handle sends each button to its
 * action. When there is both a capture and a reading function, OnInit starts a detached thread,
 * and Save refuses to write until the thread's result has come back through a posted message.
 * Window and thread share one Reading record, guarded by its mutex and held by shared pointers so
 * that either side may end first.
 */
#include "shell/win32/app/bug_report_window.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/utf16.h"
#include "shell/win32/app/dialog_template_writer.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/url_opener.h"

namespace zibbo::win32 {

namespace {

constexpr int kDescription = 1001;
constexpr int kFolder = 1002;
constexpr int kBrowse = 1003;
constexpr int kResult = 1004;
constexpr int kSave = 1005;
constexpr int kContact = 1006;
// Messages from WM_APP upwards are left to the application, so this one cannot be mistaken for a
// system or control message.
constexpr UINT kReadingDoneMessage = WM_APP + 1;

// The picture line and the log count come from the same contents that Save later hands on: with
// 200 log lines held, the text says 200. The other lines are fixed, so a change to what the report
// holds needs a change here too.
std::string ContentsText(const BugReportContents& c) {
    std::string text = "The report will hold:\n";
    text +=
        c.capture ? "- a picture of the game window\n" : "- no picture (no game window is known)\n";
    text += "- the last board read and where the game was found\n";
    text += "- your settings file (without passwords) and the assistant's version\n";
    text += "- your Windows version and screen DPI\n";
    text += "- the last " + std::to_string(c.logLines.size()) + " lines of the assistant's log";
    return text;
}

std::vector<WORD> BuildTemplate(const BugReportContents& contents) {
    TemplateWriter t;
    t.Dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 11,
             DialogRect{0, 0, 260, 206}, "Send Bug Report");
    t.Item(SS_LEFT | SS_NOPREFIX, {7, 7, 246, 8}, -1, kStaticClass, nullptr,
           "What happened, and what did you expect?");
    t.Item(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
           {7, 18, 246, 56}, kDescription, kEditClass, nullptr, "");
    t.Item(SS_LEFT | SS_NOPREFIX, {7, 79, 246, 50}, -1, kStaticClass, nullptr,
           ContentsText(contents));
    t.Item(SS_LEFT | SS_NOPREFIX, {7, 131, 246, 16}, -1, kStaticClass, nullptr,
           "Nothing leaves this computer: save the report, look at it, and send it to us "
           "yourself.");
    t.Item(SS_LEFT, {7, 152, 30, 8}, -1, kStaticClass, nullptr, "&Folder:");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {38, 150, 160, 12}, kFolder, kEditClass,
           nullptr, "");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, {203, 149, 50, 14}, kBrowse, kButtonClass, nullptr,
           "&Browse...");
    t.Item(SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, {7, 167, 246, 16}, kResult, kStaticClass,
           nullptr, "");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, {7, 186, 70, 14}, kSave, kButtonClass, nullptr,
           "&Save report");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, {82, 186, 70, 14}, kContact, kButtonClass, nullptr,
           "&Contact page");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, {203, 186, 50, 14}, IDCANCEL, kButtonClass, nullptr,
           "Close");
    return t.Take();
}

/// The user's Documents folder, where the folder box starts; empty when unknown.
std::string DocumentsFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) {
        folder = WideToUtf8(path);
    }
    // The path has to be freed whether or not the call succeeded; freeing null does nothing.
    CoTaskMemFree(path);
    return folder;
}

std::string TimeStamp() {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        // Local time without colons, which Windows does not allow in file names: hour 14, minute 7
        // and second 9 end the stamp in 140709. If the time cannot be converted the stamp stays
        // empty.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    }
    return stamp;
}

/// Releases a COM interface when it goes.
template <typename T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    // A copy would hold the same pointer and release the interface a second time.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p != nullptr) {
            p->Release();
        }
    }
};

/// The system's folder picker over `owner`, starting in `start`; empty when cancelled.
std::string PickFolder(HWND owner, const std::string& start) {
    ComPtr<IFileDialog> dialog;
    // COM must already be initialised on this thread. Otherwise the creation fails and the caller
    // gets an empty string, just as after a cancel.
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileDialog, reinterpret_cast<void**>(&dialog.p)))) {
        return {};
    }
    DWORD options = 0;
    dialog.p->GetOptions(&options);
    // The dialog's default options are kept and extended. FOS_PICKFOLDERS turns the file dialog
    // into a folder picker, and FOS_FORCEFILESYSTEM limits the choice to items that have the file
    // system path asked for below.
    dialog.p->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog.p->SetTitle(L"Save the report in");
    if (!start.empty()) {
        ComPtr<IShellItem> folder;
        // A start folder that does not exist or cannot be parsed is no error: the picker then
        // opens where the system chooses.
        if (SUCCEEDED(SHCreateItemFromParsingName(Utf8ToWide(start).c_str(), nullptr,
                                                  IID_IShellItem,
                                                  reinterpret_cast<void**>(&folder.p)))) {
            dialog.p->SetFolder(folder.p);
        }
    }
    if (FAILED(dialog.p->Show(owner))) {
        return {};  // cancelled
    }
    ComPtr<IShellItem> chosen;
    PWSTR path = nullptr;
    std::string result;
    // The order matters: chosen.p is set only once GetResult has succeeded, and the second call
    // goes through it.
    if (SUCCEEDED(dialog.p->GetResult(&chosen.p)) &&
        SUCCEEDED(chosen.p->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        result = WideToUtf8(path);
    }
    CoTaskMemFree(path);
    return result;
}

}  // namespace

/// What the worker hands back, and where to: the window's handle while it is open.
struct BugReportWindow::Reading {
    // Guards the three members below once the worker runs. A null dialog tells the worker that
    // nobody waits for the result any more.
    std::mutex mutex;
    HWND dialog = nullptr;
    bool done = false;
    std::string report;
};

BugReportWindow::BugReportWindow(BugReportContents contents, UrlOpener& urls,
                                 CaptureReading reading)
    : contents_(std::move(contents)), urls_(urls), reading_(std::move(reading)) {}

BugReportWindow::~BugReportWindow() = default;

void BugReportWindow::Run(HWND owner) {
    const std::vector<WORD> words = BuildTemplate(contents_);
    // The system gets bare pointers to the template and to this object; both stay valid because
    // the call returns only when the dialog has ended.
    DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
        &DialogProcedure<BugReportWindow>::Proc, reinterpret_cast<LPARAM>(this));
}

void BugReportWindow::OnInit() {
    SetDlgItemTextW(dialog_, kFolder, Utf8ToWide(DocumentsFolder()).c_str());
    if (reading_ && contents_.capture) {
        // The reader tool may take seconds: the window stays responsive meanwhile, and the
        // report is saved only with its result. A reading still running when the window closes
        // ends on its own and its result is dropped.
        readingDone_ = false;
        EnableWindow(GetDlgItem(dialog_, kSave), FALSE);
        ShowResult("Reading the game picture...");
        state_ = std::make_shared<Reading>();
        // Set without the lock, since the thread that shares the record does not exist yet.
        state_->dialog = dialog_;
        // The thread gets its own copies of the shared pointer and the reading function, never
        // `this`, because the window object may be gone before the reading ends. Whatever the
        // reading function itself refers to must live that long as well.
        std::thread([state = state_, reading = reading_] {
            // Runs before the lock is taken. Held during the reading, the lock would make
            // WM_DESTROY, and with it the closing of the window, wait for the whole reading.
            std::string report = reading();
            const std::lock_guard lock(state->mutex);
            state->report = std::move(report);
            state->done = true;
            // Test and post happen under the lock that WM_DESTROY takes to clear the handle, so no
            // message goes to a window already destroyed. The message is posted rather than sent:
            // a send would wait for the window's thread, which may itself be waiting for this
            // lock.
            if (state->dialog != nullptr) {
                PostMessageW(state->dialog, kReadingDoneMessage, 0, 0);
            }
        }).detach();
    }
}

INT_PTR BugReportWindow::Handle(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case kReadingDoneMessage:
            OnReadingDone();
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kSave:
                    Save();
                    return TRUE;
                case kBrowse:
                    Browse();
                    return TRUE;
                case kContact:
                    urls_.Open(MakerContactUrl());
                    return TRUE;
                // Comes from the Close button, Escape and the title bar's close box alike.
                case IDCANCEL:
                    EndDialog(dialog_, IDCANCEL);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_DESTROY:
            if (state_) {
                const std::lock_guard lock(state_->mutex);
                // From here on the worker stores its result without posting. If the lock is taken
                // just after a post, the message is lost with the window and the result with the
                // record.
                state_->dialog = nullptr;
            }
            dialog_ = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

void BugReportWindow::OnReadingDone() {
    {
        const std::lock_guard lock(state_->mutex);
        // The flag, not the message, says that the report is there; a message without it changes
        // nothing.
        if (!state_->done) {
            return;
        }
        // Copied under the lock into the contents that Save writes. The button is enabled only
        // after this, so a report cannot be saved without the reading.
        contents_.readerReport = state_->report;
    }
    readingDone_ = true;
    EnableWindow(GetDlgItem(dialog_, kSave), TRUE);
    ShowResult("");
}

void BugReportWindow::Browse() {
    const std::string folder = PickFolder(dialog_, ItemText(kFolder));
    // Empty means cancelled or failed, and the folder already in the box stays.
    if (!folder.empty()) {
        SetDlgItemTextW(dialog_, kFolder, Utf8ToWide(folder).c_str());
    }
}

void BugReportWindow::Save() {
    // A second guard beside the disabled button: a save command that still arrives gets an answer
    // instead of an incomplete report.
    if (!readingDone_) {
        ShowResult("The game picture is still being read; save again soon.");
        return;
    }
    std::string parent = ItemText(kFolder);
    while (parent.size() > 3 && (parent.back() == '\\' || parent.back() == '/')) {
        parent.pop_back();
    }
    if (parent.empty()) {
        ShowResult("Choose the folder to save the report in first.");
        return;
    }
    // The edit box has Windows line ends; the report keeps what the user wrote.
    contents_.description = ItemText(kDescription);
    const std::string folder = parent + "\\blorp-zibbo-report-" + TimeStamp();
    std::string why;
    // On failure the dialog stays open with the description and folder untouched, so the user can
    // pick another folder and save again; the reason goes to both the window and the log.
    if (!WriteBugReportBundle(folder, contents_, &why)) {
        ShowResult("The report was not saved: " + why);
        LogLine("bug report not saved: " + why);
        return;
    }
    ShowResult("Saved in " + folder);
    LogLine("bug report saved in " + folder);
}

void BugReportWindow::ShowResult(const std::string& text) {
    SetDlgItemTextW(dialog_, kResult, Utf8ToWide(text).c_str());
}

std::string BugReportWindow::ItemText(int id) const {
    const HWND item = GetDlgItem(dialog_, id);
    const int length = GetWindowTextLengthW(item);
    // One character more than the length, for the terminator GetWindowTextW writes. The reported
    // length may exceed the real one, so the count actually copied decides: "abc" gives a buffer
    // of 4, 3 copied and a final size of 3. A missing item or an empty text gives an empty string.
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(item, text.data(), length + 1);
    text.resize(std::size_t(got > 0 ? got : 0));
    return WideToUtf8(text);
}

}  // namespace zibbo::win32
