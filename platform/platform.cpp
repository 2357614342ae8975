#include "platform/platform.h"

#include <chrono>
#include <thread>

#include "platform/no_input.h"

namespace zibbo {
namespace {

class NullBackend final : public Backend, WindowSystem, ScreenPixels, NoInput, Clock {
  public:
    WindowSystem& Windows() override { return *this; }
    ScreenPixels& Screen() override { return *this; }
    Input& InputDevice() override { return *this; }
    Clock& Time() override { return *this; }

    std::vector<WindowId> TopLevelWindows() override { return {}; }
    WindowId DesktopWindow() override { return kNoWindow; }
    bool IsWindow(WindowId) override { return false; }
    bool IsVisible(WindowId) override { return false; }
    bool IsMinimized(WindowId) override { return false; }
    std::string Title(WindowId) override { return {}; }
    std::string ClassName(WindowId) override { return {}; }
    std::optional<Rect> OuterRect(WindowId) override { return std::nullopt; }
    WindowId Foreground() override { return kNoWindow; }
    WindowId WindowFromPoint(Point) override { return kNoWindow; }
    WindowId Parent(WindowId) override { return kNoWindow; }
    std::vector<WindowId> Descendants(WindowId) override { return {}; }

    bool Capture(Rect rect, Image& out) override {
        // Both edges are inclusive, hence the + 1: left 0 and right 9 give 10 columns. The caller
        // gets a black picture of the requested size along with the failure.
        out.Reset(rect.right - rect.left + 1, rect.bottom - rect.top + 1, 0);
        return false;
    }
    std::optional<Colour> Pixel(Point) override { return std::nullopt; }
    Size ScreenSize() override { return {}; }
    int Dpi() override { return 96; }

    uint32_t TickCount() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // Keeps the low 32 bits, so the count wraps to 0 about every 49.7 days; intervals should
        // be taken by unsigned subtraction.
        return uint32_t(ms.count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

NullBackend& Null() {
    // Built on first use, so Platform works even when called during static initialisation.
    static NullBackend backend;
    return backend;
}

// Not owned and not synchronised: install while no other thread is calling Platform.
Backend* installed = nullptr;

}  // namespace

void InstallBackend(Backend* backend) {
    installed = backend;
}

Backend& Platform() {
    return installed ? *installed : Null();
}

void InstallOpenedBackend(Backend* backend, const std::string& error, const std::string& notice,
                          const std::function<void(const std::string&)>& log) {
    if (backend == nullptr) {
        log("cannot use the desktop: " + error);
        return;
    }
    InstallBackend(backend);
    if (!notice.empty()) {
        log(notice);
    }
}

}  // namespace zibbo
