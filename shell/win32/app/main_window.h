#pragma once

// The assistant's main window on the Windows API: a top-level window with menu 129 whose client
// area is the skinned dialog (skin, four bitmap buttons, board view, three text slots), painted
// from the prepared pictures into a kept back buffer and shown with one blit per paint. It
// decides nothing: it is the Windows side of MainShell, shows what MainWindowCore decides and
// forwards its events (commands, timers, minimise, close, Escape) to it. The buttons are painted
// parts of the client area; a click on one posts WM_COMMAND with its identifier, as a button
// control would, so menus and buttons reach the core through the same message.

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <map>
#include <string>

#include "app/main_shell.h"
#include "app/main_window_core.h"
#include "shell/win32/app/back_buffer.h"
#include "shell/win32/app/gdi_handles.h"
#include "shell/win32/app/news_band.h"
#include "shell/win32/app/shell_url_opener.h"
#include "shell/win32/app/window_class.h"
#include "ui/picture/board_view_state.h"
#include "ui/picture/smooth_scale.h"

namespace zibbo::win32 {

class MainWindow final : private MainShell {
  public:
    explicit MainWindow(MainWindowHooks hooks);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// Creates the window, runs the core's initialisation, shows it and runs the message loop
    /// until the core ends the run. Returns the process's exit code (0; 1 when the window could
    /// not be made).
    int Run(int showCommand);

    MainWindowCore& Core() { return core_; }
    const NewsTicker& Ticker() const { return ticker_; }

  private:
    struct Button {
        int id = 0;
        Rect rect{};
        art::FaceSet faces{};
        bool enabled = true;
        std::string text;
    };
    enum class Face { kNormal, kHot, kPressed, kDisabled };

    friend struct WindowProcedure<MainWindow>;
    void Attach(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    bool Create(int showCommand);
    HMENU BuildMenuBar() const;
    Button* ButtonAt(POINT client);
    Button* FindButton(int controlId);
    void OnMouseMove(POINT client);
    void OnMouseLeave();
    void OnButtonDown(POINT client);
    void OnButtonUp(POINT client);
    void Compose();
    void Invalidate(Rect rect);
    void InvalidateAll();
    /// The client area in 96-DPI pixels, the window's layout units.
    Size ClientSize() const;
    /// The client area in the screen's pixels.
    Size PhysicalClientSize() const;
    /// Gives the client area `layout` (96-DPI pixels) times the scale.
    void SetClientSize(Size layout);
    std::array<Rect, 3> TextRects() const;
    /// A point of the client area (screen pixels) in 96-DPI pixels, for the hit tests.
    POINT LayoutPoint(POINT client) const;
    /// Takes the scale of a monitor of `dpi`: the font, the news band and the pictures follow.
    void ApplyScale(int dpi);
    void OnDpiChanged(int dpi, const RECT& suggested);
    /// Face `id` at `size` screen pixels, from the art of the scale, kept until the scale changes.
    const Image& FacePicture(int id, Size size);
    /// The skin as the client area of `screen` pixels shows it, into skinPicture_.
    void ComposeSkin(Size screen);
    /// The tray icon's identity: this window and icon 1.
    NOTIFYICONDATAW TrayIconData() const;

    // MainShell.
    void SetSlotText(int slot, const std::string& text) override;
    void SetButtonFaces(int controlId, const art::FaceSet& faces) override;
    void SetButtonText(int controlId, const std::string& text) override;
    void EnableButton(int controlId, bool enabled) override;
    void MoveControl(int controlId, Rect rect) override;
    void SetBoard(const std::string& board) override;
    void SetHint(const MoveList& moves) override;
    WindowId OwnWindow() override;
    void SetIcons() override;
    void SetAlwaysOnTop(bool on) override;
    void ShowCollapsed(bool collapsed, int rows) override;
    Size ScreenDpi() override;
    Size SkinSize() override;
    void ResizeOuterWindow(Size outer) override;
    void HideWindow() override;
    void RestoreWindow() override;
    void ActivateWindow() override;
    void EndRun() override;
    void SetTimer(int id, int ms) override;
    void KillTimer(int id) override;
    bool TrayAvailable() override;
    void AddTrayIcon() override;
    void RemoveTrayIcon() override;
    void ShowTrayMenu() override;
    bool OpenWebPage(const std::string& url) override;
    bool OpenLocalPage(const std::string& path) override;
    void PlaySoundFile(const std::string& path) override;
    void ConfigureTicker(Rect area, const std::string& address,
                         const std::vector<std::string>& sections) override;
    void StartTicker() override;
    bool RunOptionsDialog() override;
    void RunAboutBox() override;
    void RunBugReport(const char* where, WindowId gameWindow, const std::string& lastBoard,
                      Point anchor) override;
    void ShowMessage(const std::string& text) override;
    bool IsBugReportOpen() override;
    bool IsControlAt(int controlId, Point screen) override;
    bool IsMenuOrDialogOpen() override;

    HWND hwnd_ = nullptr;
    IconPtr bigIcon_;
    IconPtr smallIcon_;
    FontPtr font_;
    BackBuffer buffer_;
    std::array<Button, 4> buttons_;
    std::array<std::string, 3> texts_;
    /// Screen pixels per 96-DPI pixel: the monitor's DPI over 96.
    double scale_ = 1.0;
    std::map<int, Image> faces_;
    Image skinPicture_;
    int skinPictureTop_ = 0;
    BoardViewState board_;
    Image boardPicture_;   // 96-DPI pixels
    Image boardOnScreen_;  // made larger by the scale
    Rect tickerArea_{};    // 96-DPI pixels
    SmoothScaler scaler_;
    Rect boardRect_{};
    bool boardShown_ = true;
    int skinTop_ = 0;
    int hotButton_ = 0;      // the button under the pointer, 0: none
    int pressedButton_ = 0;  // the button the left button went down on, 0: none
    bool trackingLeave_ = false;
    bool ended_ = false;
    bool optionsOpen_ = false;
    bool bugReportOpen_ = false;
    ShellUrlOpener urls_;
    /// The menu bar's or the tray's menu is being tracked.
    bool menuOpen_ = false;
    /// After font_, which its band draws with; before core_.
    NewsTicker ticker_;
    MainWindowCore core_;
};

}  // namespace zibbo::win32
