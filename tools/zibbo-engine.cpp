// Replays board state strings through the move engine: one board per line on standard input,
// one move list per line on standard output. The engine's memory carries from line to line, as
// it does in the running assistant.
//
//   zibbo-engine [--rainbow] [--seed N] < boards.txt
//
// A line is `play <board>` (the move is carried out), `show <board>` (only shown as a hint) or
// a bare `<board>` (played). The answer is `[v1,v2,...] last=L`, L being the engine's last action
// after the call. A malformed line is reported on standard error and skipped; the exit status is
// then 1.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/engine.h"
#include "settings/program_settings.h"

namespace {

constexpr std::string_view kUsage = "usage: zibbo-engine [--rainbow] [--seed N] < boards\n";
constexpr std::string_view kSpaces = " \t\r";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

struct Request {
    bool displayOnly = false;
    std::optional<zibbo::Board> board;
    std::string error;
};

Request ParseLine(std::string_view line) {
    Request request;
    std::string_view text = line;
    const auto space = line.find_first_of(kSpaces);
    if (space != std::string_view::npos) {
        const std::string_view command = line.substr(0, space);
        if (command != "play" && command != "show") {
            request.error = "unknown command '" + std::string(command) + "' (play or show)";
            return request;
        }
        request.displayOnly = command == "show";
        text = Trim(line.substr(space));
    } else if (line == "play" || line == "show") {
        request.error = "no board after '" + std::string(line) + "'";
        return request;
    }
    if (text.find_first_of(kSpaces) != std::string_view::npos) {
        request.error = "unexpected text after the board";
        return request;
    }
    request.board = zibbo::Board::Parse(text, &request.error);
    return request;
}

std::optional<unsigned> ParseSeed(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<unsigned> seed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rainbow") {
            zibbo::Settings().rainbow = true;
        } else if (arg == "--seed") {
            seed = i + 1 < argc ? ParseSeed(argv[++i]) : std::nullopt;
            if (!seed) {
                std::cerr << "zibbo-engine: --seed needs a number from 0 to 4294967295\n" << kUsage;
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "zibbo-engine: unknown argument '" << arg << "'\n" << kUsage;
            return 2;
        }
    }

    zibbo::Engine engine = seed ? zibbo::Engine(*seed) : zibbo::Engine();
    bool anyMalformed = false;
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty()) {
            continue;
        }
        const Request request = ParseLine(trimmed);
        if (!request.board) {
            std::cout.flush();
            std::cerr << "error: line " << number << ": " << request.error << '\n';
            anyMalformed = true;
            continue;
        }
        const zibbo::MoveList moves = engine.ChooseMove(*request.board, request.displayOnly);
        std::string out = "[";
        for (std::size_t k = 0; k < moves.size(); ++k) {
            out += (k ? "," : "") + std::to_string(moves[k]);
        }
        out += "] last=" + std::to_string(engine.memory.lastAction);
        // Flushed per line so a program driving the tool through a pipe sees each answer.
        std::cout << out << std::endl;
    }
    return anyMalformed ? 1 : 0;
}
