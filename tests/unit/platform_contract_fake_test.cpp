// The platform contract on the fake desktop, the stand-in every other unit test relies on.

#include "platform/fake/fake_desktop.h"
#include "tests/contract/platform_contract.h"

namespace zibbo::contract {
namespace {

// Adapts one FakeDesktop to the interface the shared contract suite drives. Calls that play the
// part of the desktop and Under(), which hands out the backend being tested, both reach the same
// desk_, so windows made on one side are the ones seen on the other.
class FakeContractDesktop final : public ContractDesktop {
  public:
    Backend& Under() override { return desk_; }

    WindowId Create(const std::string& title, const std::string& class_name, Point at,
                    Size size) override {
        // The rectangle takes edges, not a size: 30x20 at (10, 5) becomes {10, 5, 40, 25}.
        const WindowId w =
            desk_.AddWindow(title, class_name, {at.x, at.y, at.x + size.width, at.y + size.height});
        Image& pixels = desk_.WindowImage(w);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                pixels.Set(x, y, PatternAt(x, y));
            }
        }
        return w;
    }
    Point ContentOrigin(WindowId w) override {
        // A window without a rectangle gets origin (0, 0) instead of failing here.
        const Rect r = desk_.OuterRect(w).value_or(Rect{});
        return {r.left, r.top};
    }
    WindowId CreateChild(WindowId parent, const std::string& title) override {
        return desk_.AddChild(parent, title);
    }
    void Minimize(WindowId w) override { desk_.SetMinimized(w, true); }
    void Activate(WindowId w) override { desk_.Activate(w); }
    void Destroy(WindowId w) override { desk_.Destroy(w); }
    std::vector<Point> Presses(WindowId w) override {
        std::vector<Point> out;
        // Read once, after the presses, so moving the window in between shifts every result.
        const Point o = ContentOrigin(w);
        for (const FakeEvent& e : desk_.Events()) {
            if (e.kind == FakeEvent::Kind::kButtonDown && e.window == w) {
                // Desktop to window coordinates: a press at (110, 70) with origin (100, 50) gives
                // (10, 20).
                out.push_back({e.cursor.x - o.x, e.cursor.y - o.y});
            }
        }
        return out;
    }
    void Settle() override {}
    bool VirtualTime() const override { return true; }

  private:
    FakeDesktop desk_;
};

std::unique_ptr<ContractDesktop> MakeFakeDesktop() {
    return std::make_unique<FakeContractDesktop>();
}

// The parameter is the factory's address, so registering the suite builds no desktop.
INSTANTIATE_TEST_SUITE_P(Fake, PlatformContract, ::testing::Values(&MakeFakeDesktop), DesktopName);

}  // namespace
}  // namespace zibbo::contract
