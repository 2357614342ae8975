// The platform contract on Windows (wine in CI): windows of this test's own thread, read and
// clicked through the Win32 backend as if they were another program's.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include "platform/win32/win32_backend.h"
#include "tests/contract/platform_contract.h"

namespace zibbo::contract {
namespace {

// Lets the shared contract suite run against the Win32 backend. The suite's requests to create,
// minimize, activate or destroy windows go straight to Win32 or to TestWindows, while Under gives
// it the backend being tested. The windows belong to the calling thread, so their messages are
// handled only when that thread pumps them, which is what Settle is for.
class Win32ContractDesktop final : public ContractDesktop {
  public:
    Win32ContractDesktop() {
        auto opened = OpenWin32Backend();
        EXPECT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
    }

    Backend& Under() override { return *backend_; }

    WindowId Create(const std::string& title, const std::string& class_name, Point at,
                    Size size) override {
        // Each pixel depends only on its position, so the expected colour at any point can be
        // computed again with PatternAt.
        Image picture(size.width, size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                picture.Set(x, y, PatternAt(x, y));
            }
        }
        return Id(windows_.Create(title, class_name, at, picture));
    }
    Point ContentOrigin(WindowId w) override {
        POINT p{0, 0};
        // Maps the client area's corner to the screen, so a frame or title bar is not counted.
        ClientToScreen(Hwnd(w), &p);
        return {int32_t(p.x), int32_t(p.y)};
    }
    WindowId CreateChild(WindowId parent, const std::string& title) override {
        HWND child =
            CreateWindowExW(0, L"STATIC", testing::Wide(title).c_str(), WS_CHILD | WS_VISIBLE, 0, 0,
                            10, 10, Hwnd(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
        // The child is not entered in windows_; Windows destroys it together with its parent.
        return Id(child);
    }
    void Minimize(WindowId w) override { ShowWindow(Hwnd(w), SW_MINIMIZE); }
    void Activate(WindowId w) override { SetForegroundWindow(Hwnd(w)); }
    void Destroy(WindowId w) override { windows_.Destroy(Hwnd(w)); }
    std::vector<Point> Presses(WindowId w) override { return windows_.Presses(Hwnd(w)); }
    void Settle() override { testing::Pump(); }

  private:
    static HWND Hwnd(WindowId w) { return reinterpret_cast<HWND>(uintptr_t(w)); }
    static WindowId Id(HWND w) { return WindowId(reinterpret_cast<uintptr_t>(w)); }

    std::unique_ptr<Backend> backend_;
    // Declared after backend_, so the windows are destroyed while the backend still exists.
    testing::TestWindows windows_;
};

std::unique_ptr<ContractDesktop> MakeWin32Desktop() {
    return std::make_unique<Win32ContractDesktop>();
}

// The parameter is the factory's address, so registering the suite opens no backend or window.
INSTANTIATE_TEST_SUITE_P(Win32, PlatformContract, ::testing::Values(&MakeWin32Desktop),
                         DesktopName);

}  // namespace
}  // namespace zibbo::contract
