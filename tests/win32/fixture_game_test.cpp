// The whole reading loop on Windows: another program shows each practice-table fixture at its
// real size, as a browser would; the locator finds it, the readers read every
// fixture to its expected board, tokens and best score, and moves land on the click points.

#include "tests/win32/test_windows.h"  // first: windows.h before the rest

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/win32/win32_backend.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// The fixtures; a Unix path of the sources (a build under wine) is reached through drive Z:.
std::string FixtureDir() {
    const std::string source = ZIBBO_SOURCE_DIR;
    return (source.starts_with('/') ? "Z:" : "") + source + "/tests/fixtures";
}

// One picture with the readings expected of it. A value that the text file does not give stays
// empty or 0.
struct Fixture {
    std::string name;
    std::string file;
    Image picture;
    std::string board;
    int tokens = 0;
    int best = 0;
};

// Pairs each .png with the .txt of the same stem. A picture that cannot be read is recorded as a
// test failure and left out, while the rest still load.
std::vector<Fixture> LoadFixtures() {
    std::vector<Fixture> out;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        Fixture f;
        f.name = entry.path().stem().string();
        f.file = entry.path().string();
        std::filesystem::path txt = entry.path();
        txt.replace_extension(".txt");
        std::ifstream in(txt);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("board=")) {
                // The offsets are the lengths of the keys: 6 for "board=", 7 for "tokens=", 5 for
                // "best=".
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
    // The directory iterator promises no order, so sorting by name gives each run the same
    // sequence and the same indices.
    std::sort(out.begin(), out.end(),
              [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

// The "browser": fixture-table.exe, a program of its own beside this test, showing the fixtures
// one after the other and reporting what it shows and the presses it receives (one line each).
class TableProgram {
  public:
    // Starts the program with its standard input and output on two pipes, and a thread that
    // collects its lines. A constructor cannot use ASSERT, so a failure is recorded and the object
    // stays without a reader; WaitForLine then finds no lines and returns false.
    explicit TableProgram(const std::vector<std::string>& files) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE out_read = nullptr;
        HANDLE out_write = nullptr;
        HANDLE in_read = nullptr;
        if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
            !CreatePipe(&in_read, &in_write_, &inherit, 0)) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        // Both ends of each pipe were created inheritable. This test's own ends must not pass to
        // the child: if it held a copy of the write end of its own input, closing ours would never
        // give it the end of input.
        SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(in_write_, HANDLE_FLAG_INHERIT, 0);

        wchar_t self[MAX_PATH];
        const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring exe(self, n);
        exe = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"fixture-table.exe";
        std::wstring command = L"\"" + exe + L"\"";
        for (const std::string& f : files) {
            // Each path is quoted so that one with spaces stays a single argument.
            command += L" \"" + testing::Wide(f) + L"\"";
        }
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in_read;
        si.hStdOutput = out_write;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // CreateProcessW may write into the command line, so it gets the string's own mutable
        // buffer. Handle inheritance has to be TRUE for the child to receive its pipe ends.
        const BOOL started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &si, &process_);
        // The child has its own copies by now. If out_write stayed open here, the reader's
        // ReadFile would not fail when the child exits, and the join in the destructor would hang.
        CloseHandle(out_write);
        CloseHandle(in_read);
        if (!started) {
            CloseHandle(out_read);
            ADD_FAILURE() << "cannot start fixture-table.exe";
            return;
        }
        // The thread takes over out_read and closes it when the pipe ends, which happens once the
        // child's write end is gone.
        reader_ = std::thread([this, out_read] {
            std::string pending;
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(out_read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
                pending.append(buffer, got);
                // A read can stop anywhere in a line. From "shown 1\r\nsho" this stores "shown 1"
                // and keeps "sho" in pending for the next read.
                for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                    std::string line = pending.substr(0, nl);
                    pending.erase(0, nl + 1);
                    if (!line.empty() && line.back() == '\r') {
                        line.pop_back();
                    }
                    std::lock_guard lock(mutex_);
                    lines_.push_back(line);
                }
            }
            CloseHandle(out_read);
        });
    }
    // The order matters: the program is asked to quit, its input is closed, and after five seconds
    // it is ended by force. Only then does the join return for certain, because the reader runs
    // until the pipe breaks. The join also has to happen here, since mutex_ and lines_ are
    // destroyed before reader_ and the thread uses both.
    ~TableProgram() {
        Send("quit");
        CloseHandle(in_write_);
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
                TerminateProcess(process_.hProcess, 1);
            }
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        DWORD written = 0;
        WriteFile(in_write_, line.data(), DWORD(line.size()), &written, nullptr);
    }

    /// Waits until the program has said `line` (after `from` lines), for up to ten seconds.
    bool WaitForLine(const std::string& line, std::size_t from = 0) {
        for (int i = 0; i < 2000; ++i) {
            {
                // The lock covers only the search and is dropped before the sleep, so the reader
                // can add lines between tries. 2000 tries of 5 ms make the ten seconds.
                std::lock_guard lock(mutex_);
                for (std::size_t k = from; k < lines_.size(); ++k) {
                    if (lines_[k] == line) {
                        return true;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Take this count before sending a command and pass it on as `from`: the same text can occur
    // twice, as "shown 0" does when the ring comes round, and an old line must not count as the
    // answer.
    std::size_t LineCount() {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

    /// Left-button presses reported after `from` lines.
    std::vector<Point> Presses(std::size_t from) {
        std::lock_guard lock(mutex_);
        std::vector<Point> out;
        for (std::size_t k = from; k < lines_.size(); ++k) {
            int x = 0;
            int y = 0;
            // Both numbers must parse, so "shown 3" and presses of the other buttons are skipped.
            if (std::sscanf(lines_[k].c_str(), "press L %d %d", &x, &y) == 2) {
                out.push_back({x, y});
            }
        }
        return out;
    }

  private:
    HANDLE in_write_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Holds the backend and the table program for a test. When SetUp returns, the first fixture has
// been reported as shown, and fixtures_ has the same order as the files given to the program, so
// its "shown N" means fixtures_[N].
class FixtureGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixtures_ = LoadFixtures();
        ASSERT_GE(fixtures_.size(), 20u);
        auto opened = OpenWin32Backend();
        ASSERT_TRUE(opened.backend) << opened.error;
        backend_ = std::move(opened.backend);
        // Only a raw pointer is installed and backend_ keeps the ownership, which is why TearDown
        // installs null before the member is destroyed.
        InstallBackend(backend_.get());
        std::vector<std::string> files;
        for (const Fixture& f : fixtures_) {
            files.push_back(f.file);
        }
        table_ = std::make_unique<TableProgram>(files);
        ASSERT_TRUE(table_->WaitForLine("shown 0"));
    }
    void TearDown() override {
        table_.reset();
        InstallBackend(nullptr);
    }

    // Has the program show fixture `index` (they come in order, one "next" each) and waits
    // until the screen shows it.
    void ShowNext(std::size_t index) {
        const std::size_t from = table_->LineCount();
        table_->Send("next");
        ASSERT_TRUE(table_->WaitForLine("shown " + std::to_string(index), from));
        const Fixture& f = fixtures_[index];
        // One point of the picture stands for the whole. In a 900 by 600 picture it is (450, 200),
        // which kAt moves to (550, 240) on the screen.
        const Point probe{f.picture.Width() / 2, f.picture.Height() / 3};
        const Colour want = f.picture.At(probe.x, probe.y);
        // The report can arrive before the new pixels can be read from the screen, so the point is
        // polled for about a second.
        for (int i = 0; i < 500; ++i) {
            if (Platform().Screen().Pixel({kAt.x + probe.x, kAt.y + probe.y}) == want) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << f.name << " never showed";
    }

    // Must equal the position at which fixture-table.exe creates its window, because it is not
    // passed to the program.
    static constexpr Point kAt{100, 40};
    std::vector<Fixture> fixtures_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<TableProgram> table_;
};

TEST_F(FixtureGameTest, ReadsEveryFixtureAndClicksTheBoardPositions) {
    GameScreen screen;
    WindowId table = kNoWindow;
    for (std::size_t i = 0; i < fixtures_.size(); ++i) {
        const Fixture& f = fixtures_[i];
        SCOPED_TRACE(f.name);
        // SetUp has already waited for picture 0, so "next" is sent only from the second fixture
        // on.
        if (i > 0) {
            ShowNext(i);
        }
        bool found = false;
        for (int call = 0; call < 7 && !found; ++call) {  // six regions, then the last anchor
            found = screen.Locate();
        }
        ASSERT_TRUE(found);
        // The first find fixes the window; every later picture must be found in that same one.
        if (table == kNoWindow) {
            table = screen.gameWindow;
            EXPECT_EQ(Platform().Windows().Title(table), "Practice table - fixture-table");
        }
        EXPECT_EQ(screen.gameWindow, table);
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
    // The program shows its pictures in a ring: after the last comes the first again.
    for (std::size_t i = 0; i <= std::size_t(play - fixtures_.begin()); ++i) {
        // The reading loop ended on the last picture, so the first "next" shows picture 0, and
        // reaching index k takes k + 1 steps: for k = 2 they show 0, 1 and 2.
        ShowNext(i);
    }
    // The expected points below are offsets from the anchor, so it is located afresh on this
    // picture.
    ASSERT_TRUE(screen.Locate());
    const int32_t X = screen.anchorX;
    const int32_t Y = screen.anchorY;
    struct Expected {
        int32_t position;
        Point point;
    };
    const Expected moves[] = {
        {3, {X - 517 + 68, Y + 260}}, {36, {X - 511, Y + 143}}, {57, {X - 212, Y + 354}}};
    // Parks the pointer at a known spot, which the last check expects it to return to.
    Platform().InputDevice().MoveMouse({1900, 1060});
    Settings().PlaySpeed = 1;
    const std::size_t from = table_->LineCount();
    screen.PerformMove({moves[0].position, moves[1].position, moves[2].position});
    std::vector<Point> presses;
    // The presses come back through the pipe and the reader thread, some time after the move
    // returns, so they are polled for about a second.
    for (int i = 0; i < 500 && presses.size() < 3; ++i) {
        presses = table_->Presses(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(presses.size(), 3u);
    // Presses are compared by index, so the order of the clicks is checked too. With X = 600 and Y
    // = 100, position 3 expects (151, 360) and accepts x from 150 to 151 and y from 358 to 360.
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
