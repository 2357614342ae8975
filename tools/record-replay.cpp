// record-replay --seed N --out DIR: records one seeded game of the practice table, as the
// assistant plays it, for the Windows replay test (tests/fixtures/replay/README.md).
// Run it on an X display with Chromium, for example a private one:
//   tools/with-xvfb.sh --size 1700x1100 -- build/ci/tools/record-replay --seed 34 --out DIR
// It opens the table in Chromium, lets the play controller play one game by AutoPlay up to the
// first screen of the next game, and writes into DIR, for every screen the assistant pressed on,
// the game area as the browser showed it just before the press (NNN.png, the page's 800 x 520
// canvas) and one manifest line: the picture, the rectangles of the target that press hit (from
// the table's own title, in picture coordinates), the next picture and the target's name. The
// last picture is the screen the game ended on; the manifest also holds the counters the
// assistant ended the game with.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_backend.h"
#include "tools/practice_table.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace {

using namespace zibbo;

// The game area: the page's canvas, with the table's anchor at (570, 80) in it (practice/art.js
// W, H, AX, AY).
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 520;
constexpr Point kAnchorInArea{570, 80};

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

using practice::Field;
using practice::Number;

// The input device of the real desktop, with a look at every press of the left button: just
// before it goes down and just after it comes up again.
class WatchedInput final : public Input {
  public:
    WatchedInput(Input& inner, std::function<void()> beforePress,
                 std::function<void()> afterRelease)
        : inner_(inner),
          beforePress_(std::move(beforePress)),
          afterRelease_(std::move(afterRelease)) {}

    void MoveMouse(Point screen) override { inner_.MoveMouse(screen); }
    void MouseButtonEvent(MouseButton button, bool down) override {
        if (button == MouseButton::kLeft && down) {
            beforePress_();
        }
        inner_.MouseButtonEvent(button, down);
        if (button == MouseButton::kLeft && !down) {
            afterRelease_();
        }
    }
    void KeyEvent(Key key, bool down) override { inner_.KeyEvent(key, down); }
    Point CursorPos() override { return inner_.CursorPos(); }
    bool IsButtonDown(MouseButton button) override { return inner_.IsButtonDown(button); }
    bool ButtonsSwapped() override { return inner_.ButtonsSwapped(); }
    bool IsControlDown() override { return inner_.IsControlDown(); }

  private:
    Input& inner_;
    std::function<void()> beforePress_;
    std::function<void()> afterRelease_;
};

class WatchedBackend final : public Backend {
  public:
    WatchedBackend(Backend& inner, std::function<void()> beforePress,
                   std::function<void()> afterRelease)
        : inner_(inner),
          input_(inner.InputDevice(), std::move(beforePress), std::move(afterRelease)) {}
    WindowSystem& Windows() override { return inner_.Windows(); }
    ScreenPixels& Screen() override { return inner_.Screen(); }
    Input& InputDevice() override { return input_; }
    Clock& Time() override { return inner_.Time(); }

  private:
    Backend& inner_;
    WatchedInput input_;
};

struct RecordedScreen {
    Image picture;  // the game area
    std::string target;
    std::string rects;  // in picture coordinates, ';' between
};

// Records the presses on the table's window; the game area's place in the window is learnt from
// the first press, whose point the table reports relative to its anchor.
class Recorder {
  public:
    explicit Recorder(WindowId table) : table_(table) {}

    void BeforePress() {
        if (done_ || !failure_.empty()) {
            return;
        }
        WindowSystem& windows = Platform().Windows();
        titleBefore_ = windows.Title(table_);
        pressAt_ = Platform().InputDevice().CursorPos();
        const std::optional<Rect> outer = windows.OuterRect(table_);
        if (!outer) {
            failure_ = "the table's window is gone";
            return;
        }
        windowAt_ = {outer->left, outer->top};
        Platform().Screen().Capture(*outer, window_);
    }

    void AfterRelease() {
        if (done_ || !failure_.empty()) {
            return;
        }
        WindowSystem& windows = Platform().Windows();
        const int before = Number(titleBefore_, "plays") + Number(titleBefore_, "misclicks");
        std::string title;
        for (int i = 0; i < 100; ++i) {
            title = windows.Title(table_);
            if (Number(title, "plays") + Number(title, "misclicks") > before) {
                break;
            }
            SleepMs(50);
        }
        if (Number(title, "misclicks") != Number(titleBefore_, "misclicks")) {
            failure_ = "the assistant missed: " + title;
            return;
        }
        if (Number(title, "plays") != Number(titleBefore_, "plays") + 1) {
            failure_ = "the table did not take the press: " + title;
            return;
        }
        // lasthit=NAME:X,Y,W,H[;X,Y,W,H...]@DX,DY, relative to the anchor.
        const std::string hit = Field(title, "lasthit");
        const std::size_t colon = hit.find(':');
        const std::size_t at = hit.find('@');
        Point pressed{};
        if (colon == std::string::npos || at == std::string::npos ||
            std::sscanf(hit.c_str() + at + 1, "%d,%d", &pressed.x, &pressed.y) != 2) {
            failure_ = "no lasthit in the title: " + title;
            return;
        }
        // The game area's corner in the window: the press point less its offset in the area.
        const Point corner{pressAt_.x - windowAt_.x - (pressed.x + kAnchorInArea.x),
                           pressAt_.y - windowAt_.y - (pressed.y + kAnchorInArea.y)};
        if (!areaKnown_) {
            area_ = corner;
            areaKnown_ = true;
        } else if (corner.x != area_.x || corner.y != area_.y) {
            failure_ = "the game area moved in the window";
            return;
        }
        RecordedScreen s;
        s.target = hit.substr(0, colon);
        s.rects = ToArea(hit.substr(colon + 1, at - colon - 1));
        CropBitmap(window_, {area_.x, area_.y, area_.x + kAreaWidth - 1, area_.y + kAreaHeight - 1},
                   s.picture);
        screens.push_back(std::move(s));
        std::cout << screens.size() - 1 << " " << Field(titleBefore_, "screen") << " -> "
                  << hit.substr(0, colon) << "\n";
        // The page draws after its title changes.
        SleepMs(600);
        // Play again pressed on the end screen: the next game's first screen is the last one.
        if (Field(titleBefore_, "screen") == "end" && Field(title, "screen") == "play") {
            done_ = true;
        }
    }

    // The game area now, as the last screen.
    bool CaptureLast() {
        const std::optional<Rect> outer = Platform().Windows().OuterRect(table_);
        if (!outer || !areaKnown_) {
            return false;
        }
        Platform().Screen().Capture(*outer, window_);
        RecordedScreen s;
        CropBitmap(window_, {area_.x, area_.y, area_.x + kAreaWidth - 1, area_.y + kAreaHeight - 1},
                   s.picture);
        screens.push_back(std::move(s));
        return true;
    }

    bool Done() const { return done_ || !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

    std::vector<RecordedScreen> screens;

  private:
    // "X,Y,W,H;..." relative to the anchor, turned into game-area coordinates.
    static std::string ToArea(const std::string& rects) {
        std::string out;
        std::stringstream in(rects);
        for (std::string one; std::getline(in, one, ';');) {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(one.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) {
                continue;
            }
            out += (out.empty() ? "" : ";") + std::to_string(x + kAnchorInArea.x) + "," +
                   std::to_string(y + kAnchorInArea.y) + "," + std::to_string(w) + "," +
                   std::to_string(h);
        }
        return out;
    }

    WindowId table_;
    std::string titleBefore_;
    Point pressAt_{};
    Point windowAt_{};
    Image window_;
    bool areaKnown_ = false;
    Point area_{};
    bool done_ = false;
    std::string failure_;
};

bool WriteRecording(const Recorder& recorder, unsigned seed, const PlayController& controller,
                    const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    const std::vector<RecordedScreen>& screens = recorder.screens;
    auto name = [](std::size_t i) {
        char text[32];
        std::snprintf(text, sizeof text, "%03zu.png", i);
        return std::string(text);
    };
    std::ofstream manifest(out / "manifest.txt");
    manifest << "# One game of the practice table, seed " << seed
             << ", as the assistant played it (tools/record-replay).\n"
             << "# The counters the assistant ended the game with:\n"
             << "counters games=" << controller.counters.games
             << " tokens=" << controller.counters.tokens << " best=" << controller.counters.best
             << "\n"
             << "# One line per screen: the picture, the rectangles a press must land in (x,y,"
                "width,height\n"
             << "# in the picture, ';' between), the next screen's picture and the target's "
                "name; the last\n"
             << "# screen has none.\n";
    for (std::size_t i = 0; i < screens.size(); ++i) {
        std::string why;
        if (!WriteImageFile((out / name(i)).string(), screens[i].picture, &why)) {
            std::cerr << "record-replay: " << why << "\n";
            return false;
        }
        if (i + 1 < screens.size()) {
            manifest << name(i) << " " << screens[i].rects << " " << name(i + 1) << " "
                     << screens[i].target << "\n";
        } else {
            manifest << name(i) << " - - end\n";
        }
    }
    return bool(manifest);
}

int Record(unsigned seed, const std::filesystem::path& out) {
    X11OpenResult opened = OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "record-replay: " << opened.error << "\n";
        return 1;
    }
    InstallBackend(opened.backend.get());
    const pid_t browser =
        practice::StartBrowser("--size 1600x1000", "seed=" + std::to_string(seed));
    if (browser <= 0) {
        std::cerr << "record-replay: Chromium did not start\n";
        return 1;
    }
    const WindowId table = practice::WaitForTable(30);
    int status = 1;
    if (table == kNoWindow) {
        std::cerr << "record-replay: the practice table did not open\n";
    } else {
        SleepMs(2000);  // first paint
        Recorder recorder(table);
        WatchedBackend watched(
            *opened.backend, [&] { recorder.BeforePress(); }, [&] { recorder.AfterRelease(); });
        InstallBackend(&watched);
        practice::HeadlessPlay play(seed);
        HeadlessDriver& driver = play.driver;
        PlayController& controller = play.Controller();
        if (!play.FindGame()) {
            std::cerr << "record-replay: the game was not found\n";
        } else {
            controller.ToggleAutoPlay();
            driver.RunUntil([&] { return recorder.Done() || !controller.AutoPlayOn(); },
                            10 * 60 * 1000);
            if (controller.AutoPlayOn()) {
                controller.ToggleAutoPlay();
            }
            if (!recorder.Failure().empty()) {
                std::cerr << "record-replay: " << recorder.Failure() << "\n";
            } else if (!recorder.Done()) {
                std::cerr << "record-replay: autoplay stopped before the game ended: "
                          << driver.Window().texts[kStateSlot] << "\n";
            } else if (!recorder.CaptureLast()) {
                std::cerr << "record-replay: no picture of the last screen\n";
            } else if (WriteRecording(recorder, seed, controller, out)) {
                std::cout << recorder.screens.size()
                          << " screens, games=" << controller.counters.games
                          << " tokens=" << controller.counters.tokens
                          << " best=" << controller.counters.best << "\n";
                status = 0;
            }
        }
        InstallBackend(opened.backend.get());
    }
    InstallBackend(nullptr);
    kill(browser, SIGTERM);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = 0;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            seed = 0;
            break;
        }
    }
    if (seed == 0 || out.empty()) {
        std::cerr << "usage: record-replay --seed N --out DIR\n";
        return 2;
    }
    return Record(seed, out);
}
