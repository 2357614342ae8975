#include "shell/win32/app/main_window.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <span>

#include "app/ids.h"
#include "app/main_menus.h"
#include "app/tray_rules.h"
#include "app/window_layout.h"
#include "app/window_scale.h"
#include "platform/win32/utf16.h"
#include "settings/program_paths.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "shell/win32/app/about_box.h"
#include "shell/win32/app/bug_report_window.h"
#include "shell/win32/app/capture_reading.h"
#include "shell/win32/app/options_dialog.h"
#include "shell/win32/app/paint_scope.h"
#include "shell/win32/app/window_dpi.h"
#include "support/log.h"
#include "support/program_info.h"
#include "support/support_calls.h"
#include "ui/picture/smooth_scale.h"
#include "ui/picture/transparent_draw.h"

namespace zibbo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"BlorpZibboMainWindow";
// WS_CLIPCHILDREN: the window's own paint leaves the news band's pixels alone.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT kTrayMessage = WM_APP + 1;
// The news ticker's thread has handed its items over.
constexpr UINT kNewsArrivedMessage = WM_APP + 2;
// Timers 101 to 108 are the core's; EndRun stops every one of them.
constexpr int kFirstTimer = 101;
constexpr int kLastTimer = 108;

bool Inside(Rect r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ToRect(Rect r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

POINT ClientPoint(LPARAM lParam) {
    // Signed: a captured pointer left of or above the client area has negative coordinates.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void AppendItems(HMENU menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.command == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, UINT_PTR(item.command), Utf8ToWide(item.text).c_str());
        }
    }
}

IconPtr LoadIconSized(int id, int metricX, int metricY) {
    return IconPtr(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                      GetSystemMetrics(metricX), GetSystemMetrics(metricY), 0)));
}

}  // namespace

MainWindow::MainWindow(MainWindowHooks hooks) : core_(*this, std::move(hooks)) {
    const int ids[] = {ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton,
                       ids::kCollapseButton};
    const art::FaceSet faces[] = {art::kAutoPlayFaces, art::kShowHintFaces, art::kPlayHintFaces,
                                  art::kCollapseFaces};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i].id = ids[i];
        buttons_[i].faces = faces[i];
        buttons_[i].rect = InitialButtonRect(ids[i]);
    }
    boardRect_ = kTemplateBoardViewRect;
}

MainWindow::~MainWindow() {
    RemoveTrayIcon();
    if (hwnd_ != nullptr) {
        // No message of the destruction may reach this half-destroyed object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
        // The core goes after this body and may still call the shell: no handle to reuse.
        hwnd_ = nullptr;
    }
}

bool MainWindow::Create(int showCommand) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!WindowProcedure<MainWindow>::Register(instance, kClassName)) {
        return false;
    }
    RECT outer{0, 0, kTemplateClientSize.width, kTemplateClientSize.height};
    AdjustWindowRectEx(&outer, kStyle, TRUE, 0);
    const std::wstring title = Utf8ToWide(kMainWindowTitle);
    hwnd_ = CreateWindowExW(0, kClassName, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr,
                            BuildMenuBar(), instance, this);
    if (hwnd_ == nullptr) {
        return false;
    }
    // Made at 96 DPI; now that the window is on its monitor, everything takes that one's scale.
    ApplyScale(WindowDpi(hwnd_));
    // The menu bar may wrap into two rows: the client area gets its template size all the same.
    SetClientSize(kTemplateClientSize);
    (void)showCommand;
    return true;
}

HMENU MainWindow::BuildMenuBar() const {
    // Built from the same tables as the Qt shell's menus, so the two cannot drift apart.
    HMENU bar = CreateMenu();
    for (const Menu& menu : MainMenuBar()) {
        HMENU popup = CreatePopupMenu();
        AppendItems(popup, menu.items);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    Utf8ToWide(menu.title).c_str());
    }
    return bar;
}

int MainWindow::Run(int showCommand) {
    if (!Create(showCommand)) {
        return 1;
    }
    core_.OnInitDialog();
    if (!core_.HasEnded()) {
        ShowWindow(hwnd_, showCommand == SW_SHOWMINIMIZED ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
        core_.OnShown();
    }
    MSG msg;
    while (!ended_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

void MainWindow::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    urls_.SetOwner(hwnd);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_PAINT: {
            const PaintScope paint(hwnd_);
            Compose();
            const Size client = PhysicalClientSize();
            buffer_.BlitTo(paint.Dc(), Rect{0, 0, client.width, client.height});
            return 0;
        }
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                core_.OnMinimised();
            } else {
                InvalidateAll();
            }
            return 0;
        case WM_COMMAND:
            core_.OnCommand(LOWORD(wParam));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_TIMER:
            core_.OnTimer(static_cast<int>(wParam));
            return 0;
        case WM_ENTERMENULOOP:
            menuOpen_ = true;
            break;
        case WM_EXITMENULOOP:
            menuOpen_ = false;
            break;
        case WM_CLOSE:
            core_.OnClose();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                core_.OnEscape();
                return 0;
            }
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd_, &p);
                const Button* button = ButtonAt(LayoutPoint(p));
                SetCursor(LoadCursorW(nullptr,
                                      button != nullptr && button->enabled ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(LayoutPoint(ClientPoint(lParam)));
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(LayoutPoint(ClientPoint(lParam)));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(LayoutPoint(ClientPoint(lParam)));
            return 0;
        case WM_CAPTURECHANGED:
            if (pressedButton_ != 0) {
                pressedButton_ = 0;
                InvalidateAll();
            }
            return 0;
        case kNewsArrivedMessage:
            ticker_.OnItemsArrived();
            return 0;
        case kTrayMessage: {
            TrayEvent event = TrayEvent::kOther;
            switch (LOWORD(lParam)) {
                case WM_CONTEXTMENU:
                case WM_RBUTTONUP:
                    event = TrayEvent::kContextMenu;
                    break;
                case WM_RBUTTONDOWN:
                    event = TrayEvent::kRightButtonDown;
                    break;
                case WM_LBUTTONDBLCLK:
                    event = TrayEvent::kLeftDoubleClick;
                    break;
                case WM_LBUTTONUP:
                    event = TrayEvent::kLeftClick;
                    break;
                default:
                    break;
            }
            core_.OnTrayEvent(static_cast<int>(wParam), event);
            return 0;
        }
        default:
            if (message == TaskbarCreatedMessage() && core_.IsTrayIconShown()) {
                // Explorer restarted and forgot every icon.
                AddTrayIcon();
                return 0;
            }
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// ---- The painted buttons ----

MainWindow::Button* MainWindow::ButtonAt(POINT client) {
    for (Button& button : buttons_) {
        if (Inside(button.rect, client)) {
            return &button;
        }
    }
    return nullptr;
}

MainWindow::Button* MainWindow::FindButton(int controlId) {
    for (Button& button : buttons_) {
        if (button.id == controlId) {
            return &button;
        }
    }
    return nullptr;
}

void MainWindow::OnMouseMove(POINT client) {
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    const Button* button = ButtonAt(client);
    const int hot = button != nullptr && button->enabled ? button->id : 0;
    if (hot != hotButton_) {
        if (const Button* old = FindButton(hotButton_)) {
            Invalidate(old->rect);
        }
        hotButton_ = hot;
        if (button != nullptr) {
            Invalidate(button->rect);
        }
    }
}

void MainWindow::OnMouseLeave() {
    trackingLeave_ = false;
    if (const Button* old = FindButton(hotButton_)) {
        Invalidate(old->rect);
    }
    hotButton_ = 0;
}

void MainWindow::OnButtonDown(POINT client) {
    const Button* button = ButtonAt(client);
    if (button == nullptr || !button->enabled) {
        return;
    }
    pressedButton_ = button->id;
    hotButton_ = button->id;
    SetCapture(hwnd_);
    Invalidate(button->rect);
}

void MainWindow::OnButtonUp(POINT client) {
    const int pressed = pressedButton_;
    pressedButton_ = 0;
    if (GetCapture() == hwnd_) {
        ReleaseCapture();
    }
    const Button* button = FindButton(pressed);
    if (button == nullptr) {
        return;
    }
    Invalidate(button->rect);
    if (button->enabled && Inside(button->rect, client)) {
        // As a button control tells its parent: the command comes through the message queue.
        PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), 0);
    }
}

// ---- Painting ----

std::array<Rect, 3> MainWindow::TextRects() const {
    return TextSlotRects(ClientSize());
}

POINT MainWindow::LayoutPoint(POINT client) const {
    const Point p = UnscaledPoint(Point{client.x, client.y}, scale_);
    return POINT{p.x, p.y};
}

void MainWindow::ApplyScale(int dpi) {
    scale_ = WindowScaleForDpi(dpi);
    // The core sees 96 DPI (ScreenDpi): the monitor's own goes to the log for bug reports.
    char line[64];
    std::snprintf(line, sizeof line, "window scale %.2f for a monitor of %d DPI", scale_, dpi);
    LogLine(line);
    // Points as on a 96-dots-per-inch display, as the Qt shell draws them (10 points, 13 pixels),
    // then made larger with everything else.
    FontPtr font(CreateFontW(-ScaledLength(13, scale_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
    // The band draws with the window's font: it takes the new one before the old one goes.
    ticker_.Rescale(ScaledRect(tickerArea_, scale_), font.get());
    font_ = std::move(font);
    faces_.clear();
    skinPicture_.Clear();
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    // Moved to a monitor of another DPI: the same window made larger or smaller, at the place
    // Windows suggests, so the pointer stays over the same part of it.
    const Size client = ClientSize();
    ApplyScale(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The menu bar's height need not follow the scale exactly: the client size is set again.
    SetClientSize(client);
    InvalidateAll();
}

const Image& MainWindow::FacePicture(int id, Size size) {
    Image& picture = faces_[id];
    if (picture.Width() != size.width || picture.Height() != size.height) {
        scaler_.Scale(art::LoadArt(id, art::ArtScaleFor(scale_)), size, picture);
    }
    return picture;
}

void MainWindow::ComposeSkin(Size screen) {
    const int top = skinTop_;
    if (skinPicture_.Width() == screen.width && skinPicture_.Height() == screen.height &&
        skinPictureTop_ == top) {
        return;
    }
    // The skin as the window shows it, in the skin's own pixels (of the 2x set from a scale of
    // 1.5 on), then brought to the screen's; past the bitmap's right or bottom edge (a client
    // area larger than the skin) each row and column repeats the skin's last pixel.
    const Image& skin = art::LoadArt(art::kSkinBackground, art::ArtScaleFor(scale_));
    const Image& plain = art::LoadArt(art::kSkinBackground);
    const int artScale = plain.Empty() ? 1 : std::max(1, skin.Width() / plain.Width());
    const Size layout = ClientSize();
    Image canvas(layout.width * artScale, layout.height * artScale);
    CopyFromClamped(canvas, skin, 0, top * artScale);
    scaler_.Scale(canvas, screen, skinPicture_);
    skinPictureTop_ = top;
}

void MainWindow::Compose() {
    // Laid out in 96-DPI pixels, drawn in the screen's: every rectangle, picture and the font
    // are made larger by the same scale.
    const Size screen = PhysicalClientSize();
    if (!buffer_.Resize(screen)) {
        return;
    }
    const Image& skin = art::LoadArt(art::kSkinBackground);
    if (skin.Empty()) {
        buffer_.Fill(Rect{0, 0, buffer_.GetSize().width, buffer_.GetSize().height}, 0x1b, 0x26,
                     0x38);
    } else {
        ComposeSkin(screen);
        buffer_.Draw(skinPicture_, 0, 0);
    }
    for (const Button& button : buttons_) {
        int face = button.faces.normal;
        if (!button.enabled) {
            face = button.faces.disabled;
        } else if (pressedButton_ == button.id && hotButton_ == button.id) {
            face = button.faces.pressed;
        } else if (hotButton_ == button.id && pressedButton_ == 0) {
            face = button.faces.hot;
        }
        const Rect place = ScaledRect(button.rect, scale_);
        buffer_.Draw(FacePicture(face, Size{place.Width(), place.Height()}), place.left, place.top);
    }
    if (boardShown_ && boardRect_.Width() > 0 && boardRect_.Height() > 0) {
        if (boardPicture_.Width() != boardRect_.Width() ||
            boardPicture_.Height() != boardRect_.Height()) {
            boardPicture_.Reset(boardRect_.Width(), boardRect_.Height());
        }
        board_.Paint(boardPicture_);
        const Rect place = ScaledRect(boardRect_, scale_);
        scaler_.Scale(boardPicture_, Size{place.Width(), place.Height()}, boardOnScreen_);
        buffer_.Draw(boardOnScreen_, place.left, place.top);
    }
    GdiFlush();
    const HDC dc = buffer_.Dc();
    Selection font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    const auto rects = TextRects();
    for (std::size_t slot = 0; slot < rects.size(); ++slot) {
        SetTextColor(dc, slot == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        const std::wstring text = Utf8ToWide(texts_[slot]);
        RECT r = ToRect(ScaledRect(rects[slot], scale_));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    GdiFlush();
}

void MainWindow::Invalidate(Rect rect) {
    if (hwnd_ != nullptr) {
        const RECT r = ToRect(ScaledRect(rect, scale_));
        InvalidateRect(hwnd_, &r, FALSE);
    }
}

void MainWindow::InvalidateAll() {
    if (hwnd_ != nullptr) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

Size MainWindow::PhysicalClientSize() const {
    RECT r{};
    if (hwnd_ != nullptr) {
        GetClientRect(hwnd_, &r);
    }
    return Size{r.right - r.left, r.bottom - r.top};
}

Size MainWindow::ClientSize() const {
    return UnscaledSize(PhysicalClientSize(), scale_);
}

void MainWindow::SetClientSize(Size layout) {
    const Size client = ScaledSize(layout, scale_);
    // What the frame and the menu bar take is measured on the window as it is, which also counts
    // a menu bar wrapped into more rows. The new width may unwrap it (a window made at 96-DPI
    // width on a 192-DPI monitor) or wrap it, so the size is measured and set again until the
    // client area has its size.
    for (int attempt = 0; attempt < 3 && PhysicalClientSize() != client; ++attempt) {
        RECT window{};
        RECT inner{};
        GetWindowRect(hwnd_, &window);
        GetClientRect(hwnd_, &inner);
        const int extraWidth = (window.right - window.left) - (inner.right - inner.left);
        const int extraHeight = (window.bottom - window.top) - (inner.bottom - inner.top);
        SetWindowPos(hwnd_, nullptr, 0, 0, client.width + extraWidth, client.height + extraHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- MainShell ----

void MainWindow::SetSlotText(int slot, const std::string& text) {
    if (slot < 0 || slot >= static_cast<int>(texts_.size())) {
        return;
    }
    texts_[std::size_t(slot)] = text;
    // Text is not clipped to its slot: the whole band of the line is repainted.
    const Rect r = TextRects()[std::size_t(slot)];
    Invalidate(Rect{0, r.top, ClientSize().width, r.bottom});
}

void MainWindow::SetButtonFaces(int controlId, const art::FaceSet& faces) {
    if (Button* button = FindButton(controlId)) {
        button->faces = faces;
        Invalidate(button->rect);
    }
}

void MainWindow::SetButtonText(int controlId, const std::string& text) {
    if (Button* button = FindButton(controlId)) {
        button->text = text;
    }
}

void MainWindow::EnableButton(int controlId, bool enabled) {
    if (Button* button = FindButton(controlId)) {
        button->enabled = enabled;
        if (!enabled && hotButton_ == controlId) {
            hotButton_ = 0;
        }
        Invalidate(button->rect);
    }
}

void MainWindow::MoveControl(int controlId, Rect rect) {
    if (controlId == ids::kBoardView) {
        boardRect_ = rect;
    } else if (Button* button = FindButton(controlId)) {
        button->rect = rect;
    }
    // The news band's place (1010) is only read when the band is made.
    InvalidateAll();
}

void MainWindow::SetBoard(const std::string& board) {
    board_.SetBoard(board);
    Invalidate(boardRect_);
}

void MainWindow::SetHint(const MoveList& moves) {
    board_.SetHint(std::vector<int>(moves.begin(), moves.end()));
    Invalidate(boardRect_);
}

WindowId MainWindow::OwnWindow() {
    return FromHwnd(hwnd_);
}

void MainWindow::SetIcons() {
    bigIcon_ = LoadIconSized(ids::kAppIcon, SM_CXICON, SM_CYICON);
    smallIcon_ = LoadIconSized(ids::kAppIcon, SM_CXSMICON, SM_CYSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void MainWindow::SetAlwaysOnTop(bool on) {
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::ShowCollapsed(bool collapsed, int rows) {
    skinTop_ = collapsed ? rows : 0;
    boardShown_ = !collapsed;
    const Size client = ClientSize();
    SetClientSize(Size{client.width, client.height + (collapsed ? -rows : rows)});
    InvalidateAll();
}

Size MainWindow::ScreenDpi() {
    // The window is laid out in 96-DPI pixels and drawn larger by the monitor's scale as a whole
    // (ApplyScale): in its own pixels the screen has 96 DPI, so the DPI rule, made for pictures
    // drawn 1:1 beside larger text, leaves the window as it is, as on Linux.
    return Size{96, 96};
}

Size MainWindow::SkinSize() {
    const Image& skin = art::LoadArt(art::kSkinBackground);
    return skin.Empty() ? kTemplateClientSize : Size{skin.Width(), skin.Height()};
}

void MainWindow::ResizeOuterWindow(Size outer) {
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.width, outer.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateAll();
}

void MainWindow::HideWindow() {
    ShowWindow(hwnd_, SW_HIDE);
}

void MainWindow::RestoreWindow() {
    ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
}

void MainWindow::ActivateWindow() {
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void MainWindow::EndRun() {
    if (const std::string problem = ticker_.Problem(); !problem.empty()) {
        // Nothing shows the ticker's failures; the log keeps them for a bug report.
        LogLine("news ticker: " + problem);
    }
    for (int id = kFirstTimer; id <= kLastTimer; ++id) {
        ::KillTimer(hwnd_, UINT_PTR(id));
    }
    ShowWindow(hwnd_, SW_HIDE);
    ended_ = true;
    PostQuitMessage(0);
}

void MainWindow::SetTimer(int id, int ms) {
    ::SetTimer(hwnd_, UINT_PTR(id), UINT(std::max(ms, 1)), nullptr);
}

void MainWindow::KillTimer(int id) {
    ::KillTimer(hwnd_, UINT_PTR(id));
}

bool MainWindow::TrayAvailable() {
    return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

NOTIFYICONDATAW MainWindow::TrayIconData() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd_;
    data.uID = UINT(kTrayIconId);
    return data;
}

void MainWindow::AddTrayIcon() {
    if (hwnd_ == nullptr) {
        return;
    }
    NOTIFYICONDATAW data = TrayIconData();
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = smallIcon_.get();
    const std::wstring tip = Utf8ToWide(kProductName);
    lstrcpynW(data.szTip, tip.c_str(), static_cast<int>(std::size(data.szTip)));
    if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
        Shell_NotifyIconW(NIM_ADD, &data);
    }
}

void MainWindow::RemoveTrayIcon() {
    if (hwnd_ != nullptr) {
        NOTIFYICONDATAW data = TrayIconData();
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
}

void MainWindow::ShowTrayMenu() {
    MenuPtr menu(CreatePopupMenu());
    AppendItems(menu.get(), TrayMenuItems());
    POINT at;
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if the window is in front.
    SetForegroundWindow(hwnd_);
    TrackPopupMenu(menu.get(), TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   hwnd_, nullptr);
    PostMessageW(hwnd_, WM_NULL, 0, 0);
}

bool MainWindow::OpenWebPage(const std::string& url) {
    return urls_.Open(url);
}

bool MainWindow::OpenLocalPage(const std::string& path) {
    return urls_.OpenLocalFile(path);
}

void MainWindow::PlaySoundFile(const std::string& path) {
    // SND_NODEFAULT: a missing or unreadable file plays nothing, not the system's default sound.
    const std::wstring wide = Utf8ToWide(path);
    PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void MainWindow::ConfigureTicker(Rect area, const std::string& address,
                                 const std::vector<std::string>& sections) {
    tickerArea_ = area;
    ticker_.Configure(hwnd_, kNewsArrivedMessage, ScaledRect(area, scale_), address, sections,
                      font_.get());
}

void MainWindow::StartTicker() {
    ticker_.Start();
}

bool MainWindow::RunOptionsDialog() {
    // The tray menu stays usable while the dialog runs, so the command can come again.
    if (optionsOpen_) {
        return false;
    }
    optionsOpen_ = true;
    OptionsDialog dialog(Settings());
    const bool confirmed = dialog.Run(hwnd_);
    optionsOpen_ = false;
    if (confirmed) {
        LoadSettings();
    }
    return confirmed;
}

void MainWindow::RunAboutBox() {
    win32::RunAboutBox(hwnd_);
}

void MainWindow::RunBugReport(const char* where, WindowId gameWindow, const std::string& lastBoard,
                              Point anchor) {
    // The tray menu stays usable while the window runs, so the command can come again.
    if (bugReportOpen_) {
        return;
    }
    const SupportCalls support(urls_, GetProgramDirectory());
    const GameFacts facts{lastBoard, anchor, ticker_.LastError()};
    BugReportContents contents =
        support.AssembleBugReport(where, gameWindow, facts, Platform(), DesktopFacts());
    BugReportWindow::CaptureReading reading;
    if (contents.capture) {
        // The worker gets its own copies: the window may close before it is done.
        reading = [tool = support.ReaderToolPath(), capture = *contents.capture] {
            return ReadCaptureWithTool(tool, capture);
        };
    }
    LogLine("bug report window opened");
    bugReportOpen_ = true;
    BugReportWindow window(std::move(contents), urls_, std::move(reading));
    window.Run(hwnd_);
    bugReportOpen_ = false;
}

void MainWindow::ShowMessage(const std::string& text) {
    const std::wstring body = Utf8ToWide(text);
    const std::wstring title = Utf8ToWide(kProductName);
    MessageBoxW(hwnd_, body.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

bool MainWindow::IsBugReportOpen() {
    return bugReportOpen_;
}

bool MainWindow::IsMenuOrDialogOpen() {
    // A modal dialog or message box owned by the window disables it while it runs.
    return menuOpen_ || (hwnd_ != nullptr && !IsWindowEnabled(hwnd_));
}

bool MainWindow::IsControlAt(int controlId, Point screen) {
    const Button* button = FindButton(controlId);
    POINT p{screen.x, screen.y};
    if (button == nullptr || WindowFromPoint(p) != hwnd_) {
        return false;
    }
    ScreenToClient(hwnd_, &p);
    return Inside(button->rect, LayoutPoint(p));
}

}  // namespace zibbo::win32
