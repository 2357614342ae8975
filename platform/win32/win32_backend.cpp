#include "platform/win32/win32_backend.h"

#include <windows.h>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_screen_pixels.h"
#include "platform/win32/win32_window_system.h"

namespace zibbo {
namespace {

class Win32Backend final : public Backend {
  public:
    WindowSystem& Windows() override { return windows_; }
    ScreenPixels& Screen() override { return screen_; }
    Input& InputDevice() override { return input_; }
    Clock& Time() override { return clock_; }

    win32::Win32ScreenPixels& Pixels() { return screen_; }

  private:
    win32::Win32Clock clock_;
    win32::Win32WindowSystem windows_;
    win32::Win32ScreenPixels screen_;
    win32::Win32Input input_;
};

}  // namespace

Win32OpenResult OpenWin32Backend() {
    Win32OpenResult result;
    // Without this, Windows scales a DPI-unaware program's view of the desktop, and window
    // rectangles, captured pixels and click points no longer meet.
    SetProcessDPIAware();
    auto backend = std::make_unique<Win32Backend>();
    Image probe;
    if (!backend->Screen().Capture({0, 0, 0, 0}, probe)) {
        result.error =
            "The screen cannot be read: run the program on the desktop of the user "
            "who plays (not as a service or over a disconnected remote session).";
        return result;
    }
    const int bits = backend->Pixels().DisplayBitsPerPixel();
    if (bits > 0 && bits <= 8) {
        result.notice = "The display shows " + std::to_string(1 << bits) +
                        " colours; the game is read reliably only at 16 bits per pixel or more.";
    }
    result.backend = std::move(backend);
    return result;
}

}  // namespace zibbo
