// Draws a board state string as the assistant's board view shows it, at the view's size on
// screens above 96 dots per inch (220 x 180), into a PNG (or BMP) file.
//
//   zibbo-view BOARD OUT.png [--hint N]
//
// With --hint N the picture is the first paint after a hint whose move list starts with board
// position N: the red arrow included. A malformed board or hint is reported on standard error
// and the exit status is 1; a usage error is status 2.

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "ui/picture/board_view_state.h"
#include "vision/debug_log.h"
#include "vision/image_file.h"

namespace {

constexpr std::string_view kUsage = "usage: zibbo-view BOARD OUT.png [--hint N]\n";

int Fail(const std::string& message) {
    std::cerr << "error: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::vector<int> hint;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--hint") {
            if (i + 1 == args.size()) {
                std::cerr << kUsage;
                return 2;
            }
            const std::string_view text = args[++i];
            int n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size()) {
                return Fail("--hint wants a board position, not '" + std::string(text) + "'");
            }
            hint = {n};
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string reason;
    if (!zibbo::Board::Parse(positional[0], &reason)) {
        return Fail("not a board state string: " + reason);
    }
    zibbo::SetDebugLogSink([](std::string_view) {});
    zibbo::BoardViewState view;
    view.SetBoard(std::string(positional[0]));
    view.SetHint(hint);
    zibbo::Image picture;
    view.Paint(picture);
    std::string why;
    if (!zibbo::WriteImageFile(std::string(positional[1]), picture, &why)) {
        return Fail(why);
    }
    return 0;
}
