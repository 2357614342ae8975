// The platform contract on a real X server: Xvfb with openbox, windows made by plain Xlib.

#include "tests/x11/test_desktop.h"  // first: GoogleTest before Xlib's macros

#include <map>

#include "platform/x11/x11_backend.h"
#include "tests/contract/platform_contract.h"

namespace zibbo::contract {
namespace {

// Lets the shared PlatformContract tests run against the X11 backend by giving them real windows
// to act on. Windows are made, activated and destroyed through desk_, while the backend under test
// is opened separately by OpenX11Backend, so the tests compare its view with what another client
// did. The instantiation at the end passes MakeX11Desktop as the factory.
class X11ContractDesktop final : public ContractDesktop {
  public:
    X11ContractDesktop() {
        auto opened = OpenX11Backend();
        EXPECT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
    }

    Backend& Under() override { return *backend_; }

    WindowId Create(const std::string& title, const std::string& class_name, Point at,
                    Size size) override {
        return desk_.Create({.title = title,
                             .class_name = class_name,
                             .x = at.x,
                             .y = at.y,
                             .width = size.width,
                             .height = size.height,
                             .pattern = true,
                             .event_mask = ExposureMask | ButtonPressMask});
    }
    Point ContentOrigin(WindowId w) override { return desk_.ClientOrigin(Window(w)); }
    WindowId CreateChild(WindowId parent, const std::string& title) override {
        return desk_.CreateChild(Window(parent), title, 0, 0, 10, 10);
    }
    void Minimize(WindowId w) override {
        // This only asks the window manager to iconify. XSync makes sure the server has the
        // request, not that the window manager has acted on it.
        XIconifyWindow(desk_.display(), Window(w), DefaultScreen(desk_.display()));
        XSync(desk_.display(), False);
    }
    void Activate(WindowId w) override { desk_.Activate(Window(w)); }
    void Destroy(WindowId w) override { desk_.Destroy(Window(w)); }
    std::vector<Point> Presses(WindowId w) override {
        XEvent e;
        // XCheckWindowEvent never blocks and removes each press it returns, so presses are kept in
        // presses_ and every call returns all those seen so far for the window.
        while (XCheckWindowEvent(desk_.display(), Window(w), ButtonPressMask, &e)) {
            presses_[w].push_back({e.xbutton.x, e.xbutton.y});
        }
        return presses_[w];
    }
    void Settle() override { XSync(desk_.display(), False); }

  private:
    testing::TestDesktop desk_;
    std::unique_ptr<Backend> backend_;
    std::map<WindowId, std::vector<Point>> presses_;
};

std::unique_ptr<ContractDesktop> MakeX11Desktop() {
    return std::make_unique<X11ContractDesktop>();
}

INSTANTIATE_TEST_SUITE_P(X11, PlatformContract, ::testing::Values(&MakeX11Desktop), DesktopName);

}  // namespace
}  // namespace zibbo::contract
