// zibbo-read [--view] FILE...: reads screenshots of a browser window (PNG or BMP) the way the
// assistant reads the screen, and prints what it sees, one line per file:
//   <file> board=<58 characters> tokens=<n> best=<n> anchor=<x>,<y> scale=<s>
// The scale is the one the game is drawn at (1.5: each pixel of the game is 1.5 screen pixels
// wide), "none" when no anchor bar was seen; the anchor is in the game's own pixels.
// With --view it also draws the board view's picture of each board it reads into
// <file without extension>.view.png beside the capture and adds ` view=<that file>` to the line,
// so the reading can be checked at a glance.
// The picture is treated as the game window: window coordinates are its pixel coordinates and
// the live card colours come from the same picture.

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/no_input.h"
#include "platform/platform.h"
#include "screen/game_screen.h"
#include "ui/picture/board_picture.h"
#include "vision/debug_log.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

// A desktop that holds nothing but one window showing the picture, placed at the screen's
// top-left corner. Nothing it is asked to send goes anywhere; time is virtual.
class PictureDesktop final : public Backend, WindowSystem, ScreenPixels, NoInput, Clock {
  public:
    static constexpr WindowId kRoot = 1;
    static constexpr WindowId kWindow = 2;

    explicit PictureDesktop(const Image& picture) : picture_(picture) {}

    WindowSystem& Windows() override { return *this; }
    ScreenPixels& Screen() override { return *this; }
    Input& InputDevice() override { return *this; }
    Clock& Time() override { return *this; }

    std::vector<WindowId> TopLevelWindows() override { return {kWindow}; }
    WindowId DesktopWindow() override { return kRoot; }
    bool IsWindow(WindowId w) override { return w == kWindow; }
    bool IsVisible(WindowId w) override { return w == kWindow; }
    bool IsMinimized(WindowId) override { return false; }
    std::string Title(WindowId w) override { return w == kWindow ? "zibbo-read" : ""; }
    std::string ClassName(WindowId w) override { return w == kWindow ? "zibbo-read" : ""; }
    // The picture is the capture of the outer rectangle, which is one pixel wider and taller
    // than the rectangle's width and height.
    std::optional<Rect> OuterRect(WindowId w) override {
        if (w != kWindow) {
            return std::nullopt;
        }
        return Rect{0, 0, picture_.Width() - 1, picture_.Height() - 1};
    }
    WindowId Foreground() override { return kWindow; }
    WindowId WindowFromPoint(Point p) override { return Inside(p) ? kWindow : kNoWindow; }
    WindowId Parent(WindowId) override { return kNoWindow; }
    std::vector<WindowId> Descendants(WindowId) override { return {}; }

    bool Capture(Rect rect, Image& out) override {
        out.Reset(rect.right - rect.left + 1, rect.bottom - rect.top + 1, 0);
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                const Point p{rect.left + x, rect.top + y};
                if (Inside(p)) {
                    out.Set(x, y, picture_.At(p.x, p.y));
                }
            }
        }
        return true;
    }
    std::optional<Colour> Pixel(Point p) override {
        if (!Inside(p)) {
            return std::nullopt;
        }
        return picture_.At(p.x, p.y);
    }
    Size ScreenSize() override { return {picture_.Width(), picture_.Height()}; }
    int Dpi() override { return 96; }

    uint32_t TickCount() override { return now_; }
    void Sleep(uint32_t ms) override { now_ += ms; }

  private:
    bool Inside(Point p) const {
        return p.x >= 0 && p.y >= 0 && p.x < picture_.Width() && p.y < picture_.Height();
    }

    const Image& picture_;
    uint32_t now_ = 0;
};

// A scale as the browsers name it: 1.5, 1.25, 0.667; "none" for none.
std::string ScaleText(double scale) {
    if (scale <= 0.0) {
        return "none";
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << scale;
    std::string s = text.str();
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// What the assistant reads from one picture, as one line; the board read goes to `board`.
std::string ReadPicture(const std::string& path, const Image& picture, std::string& board) {
    PictureDesktop desktop(picture);
    InstallBackend(&desktop);
    std::string line;
    {
        GameScreen screen;
        // A game not yet found is searched one region per call; six calls cover the window.
        bool found = false;
        for (int call = 0; call < 6 && !found; ++call) {
            found = screen.Locate();
        }
        board = found ? screen.ReadBoard() : std::string(kBoardPositions, '.');
        const int tokens = screen.ReadTokens();
        const int best = screen.ReadBest();
        line = path + " board=" + board + " tokens=" + std::to_string(tokens) +
               " best=" + std::to_string(best) + " anchor=";
        line += screen.IsValid()
                    ? std::to_string(screen.anchorX) + "," + std::to_string(screen.anchorY)
                    : "none";
        line += " scale=" + ScaleText(screen.locator.measuredScale);
    }
    InstallBackend(nullptr);
    return line;
}

}  // namespace
}  // namespace zibbo

namespace {

// Where --view puts the picture of the board read from `path`: beside it, named after it.
std::string ViewPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? path.substr(0, dot) : path) + ".view.png";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    bool view = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--view") {
            view = true;
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.empty()) {
        std::cerr << "usage: zibbo-read [--view] FILE...\n"
                     "Reads screenshots of a browser window showing the game (PNG or BMP) and\n"
                     "prints the board state string, tokens, best score and anchor point read\n"
                     "from each. --view also writes the board view's picture of each board\n"
                     "read to FILE's name with .view.png in place of its extension.\n";
        return 2;
    }
    // The reason for an unreadable file is printed once, below, not also by the debug log.
    zibbo::SetDebugLogSink([](std::string_view) {});
    int status = 0;
    for (const std::string& path : paths) {
        zibbo::Image picture;
        std::string why;
        if (!zibbo::ReadImageFile(path, picture, &why)) {
            // The reason may already name the file.
            if (why.rfind(path + ": ", 0) == 0) {
                why.erase(0, path.size() + 2);
            }
            std::cerr << "error: " << path << ": " << why << "\n";
            status = 1;
            continue;
        }
        std::string board;
        std::string line = zibbo::ReadPicture(path, picture, board);
        if (view) {
            zibbo::Image shown;
            zibbo::DrawBoardPicture(board, zibbo::kNoHint, shown);
            const std::string out = ViewPath(path);
            if (zibbo::WriteImageFile(out, shown, &why)) {
                line += " view=" + out;
            } else {
                std::cerr << "error: " << out << ": " << why << "\n";
                status = 1;
            }
        }
        std::cout << line << std::endl;
    }
    return status;
}
