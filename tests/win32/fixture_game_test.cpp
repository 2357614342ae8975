// The whole reading loop on Windows: a window of another thread shows each practice-table
// fixture at its real size, as a browser would; the locator finds it, the readers read every
// fixture to its expected board, tokens and best score, and moves land on the click points.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/win32/win32_backend.h"
#include "screen/game_screen.h"
#include "screen/locator_state.h"
#include "screen/play_flags.h"
#include "settings/program_settings.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// The fixtures; a Unix path of the sources (a build under wine) is reached through drive Z:.
std::string FixtureDir() {
    const std::string source = ZIBBO_SOURCE_DIR;
    return (source.starts_with('/') ? "Z:" : "") + source + "/tests/fixtures";
}

struct Fixture {
    std::string name;
    Image picture;
    std::string board;
    int tokens = 0;
    int best = 0;
};

std::vector<Fixture> LoadFixtures() {
    std::vector<Fixture> out;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        Fixture f;
        f.name = entry.path().stem().string();
        std::filesystem::path txt = entry.path();
        txt.replace_extension(".txt");
        std::ifstream in(txt);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("board=")) {
                f.board = line.substr(6);
            } else if (line.starts_with("tokens=")) {
                f.tokens = std::stoi(line.substr(7));
            } else if (line.starts_with("best=")) {
                f.best = std::stoi(line.substr(5));
            }
        }
        std::string why;
        if (!ReadImageFile(entry.path().string(), f.picture, &why)) {
            ADD_FAILURE() << why;
            continue;
        }
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(),
              [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

// The "browser": a window on a thread of its own with its own message loop, so that painting
// and clicks are handled while the test thread waits, as another program's window would be.
class TableWindow {
  public:
    TableWindow(const Image& first, Point at) {
        thread_ = std::thread([this, first, at] {
            thread_id_ = GetCurrentThreadId();
            window_ = windows_.Create("Practice table - Chromium", "Chrome_WidgetWin_1", at, first);
            ready_ = true;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            windows_.Destroy(window_);
        });
        while (!ready_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~TableWindow() {
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        thread_.join();
    }

    HWND Handle() const { return window_; }
    void Show(const Image& picture) { windows_.Show(window_, picture); }
    std::vector<Point> Presses() { return windows_.Presses(window_); }
    void ClearPresses() { windows_.ClearPresses(window_); }

  private:
    testing::TestWindows windows_;
    std::thread thread_;
    std::atomic<DWORD> thread_id_{0};
    std::atomic<bool> ready_{false};
    HWND window_ = nullptr;
};

class FixtureGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixtures_ = LoadFixtures();
        ASSERT_GE(fixtures_.size(), 20u);
        auto opened = OpenWin32Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        InstallBackend(backend_.get());
        ResetLocatorState();
        table_ = std::make_unique<TableWindow>(fixtures_.front().picture, kAt);
    }
    void TearDown() override {
        table_.reset();
        InstallBackend(nullptr);
        ResetLocatorState();
        AutoPlayOn = false;
    }

    // Shows the picture and waits until the screen shows it.
    void Show(const Fixture& f) {
        table_->Show(f.picture);
        const Point probe{f.picture.Width() / 2, f.picture.Height() / 3};
        const Colour want = f.picture.At(probe.x, probe.y);
        for (int i = 0; i < 500; ++i) {
            if (Platform().Screen().Pixel({kAt.x + probe.x, kAt.y + probe.y}) == want) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << f.name << " never showed";
    }

    static constexpr Point kAt{100, 40};
    std::vector<Fixture> fixtures_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<TableWindow> table_;
};

TEST_F(FixtureGameTest, ReadsEveryFixtureAndClicksTheBoardPositions) {
    GameScreen screen;
    for (const Fixture& f : fixtures_) {
        SCOPED_TRACE(f.name);
        Show(f);
        bool found = false;
        for (int call = 0; call < 7 && !found; ++call) {  // six regions, then the last anchor
            found = screen.Locate();
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(screen.gameWindow, WindowId(reinterpret_cast<uintptr_t>(table_->Handle())));
        EXPECT_EQ(screen.ReadBoard(), f.board);
        EXPECT_EQ(screen.ReadTokens(), f.tokens);
        EXPECT_EQ(screen.ReadBest(), f.best);
    }

    // Clicks: each lands in the executor's jitter box around its board position's point
    // (x - 1 to x, y - 2 to y), and the pointer goes back to where it was.
    const auto play = std::find_if(fixtures_.begin(), fixtures_.end(), [](const Fixture& f) {
        return f.name == "practice-play-hand5";
    });
    ASSERT_NE(play, fixtures_.end());
    Show(*play);
    ASSERT_TRUE(screen.Locate());
    const int32_t X = screen.anchorX;
    const int32_t Y = screen.anchorY;
    struct Expected {
        int32_t position;
        Point point;
    };
    const Expected moves[] = {
        {3, {X - 517 + 68, Y + 260}}, {36, {X - 511, Y + 143}}, {57, {X - 212, Y + 354}}};
    Platform().InputDevice().MoveMouse({1900, 1060});
    Settings().PlaySpeed = 1;
    AutoPlayOn = true;
    table_->ClearPresses();
    screen.PerformMove({moves[0].position, moves[1].position, moves[2].position});
    std::vector<Point> presses;
    for (int i = 0; i < 500 && presses.size() < 3; ++i) {
        presses = table_->Presses();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(presses.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Point want = moves[i].point;
        EXPECT_TRUE(presses[i].x >= want.x - 1 && presses[i].x <= want.x &&
                    presses[i].y >= want.y - 2 && presses[i].y <= want.y)
            << "position " << moves[i].position << " clicked at " << presses[i].x << ","
            << presses[i].y << ", expected near " << want.x << "," << want.y;
    }
    EXPECT_EQ(Platform().InputDevice().CursorPos(), (Point{1900, 1060}));
}

}  // namespace
}  // namespace zibbo
