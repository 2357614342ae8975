#pragma once

// The manifest of a recorded game (tests/fixtures/replay/manifest.txt, written by
// tools/record-replay): the counters the assistant ended the game with, and one line per screen,
// in the order they were shown:
//   counters games=G tokens=T best=B
//   FILE X,Y,W,H[;X,Y,W,H...] NEXT NAME     a screen, the rectangles a press must land in to go
//                                           on, the next line's FILE, the target's name
//   FILE - - end                            the last screen
// Lines starting with '#' and empty lines are comments.

#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace zibbo::testing {

/// A target's rectangle in picture coordinates; like the table's own targets it holds the points
/// x <= px < x + w, y <= py < y + h.
struct ReplayTarget {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct ReplayScreen {
    std::string file;
    std::vector<ReplayTarget> targets;  // none on the last screen
    std::string name;
};

struct ReplayManifest {
    std::vector<ReplayScreen> screens;
    int games = -1;
    int tokens = -1;
    int best = -1;

    /// Whether a press at `p` on screen `index` goes on to the next screen.
    bool Advances(std::size_t index, Point p) const {
        if (index >= screens.size()) {
            return false;
        }
        for (const ReplayTarget& t : screens[index].targets) {
            if (t.Contains(p)) {
                return true;
            }
        }
        return false;
    }
};

namespace replay_detail {

inline bool ParseTargets(const std::string& text, std::vector<ReplayTarget>& out) {
    std::stringstream in(text);
    for (std::string one; std::getline(in, one, ';');) {
        ReplayTarget t;
        char c1 = 0, c2 = 0, c3 = 0;
        std::stringstream fields(one);
        if (!(fields >> t.x >> c1 >> t.y >> c2 >> t.w >> c3 >> t.h) || c1 != ',' || c2 != ',' ||
            c3 != ',' || t.w <= 0 || t.h <= 0 || !fields.eof()) {
            return false;
        }
        out.push_back(t);
    }
    return !out.empty();
}

}  // namespace replay_detail

/// Reads a manifest; on a malformed one answers false with the line and what is wrong in `why`.
inline bool ParseReplayManifest(std::istream& in, ReplayManifest& out, std::string& why) {
    out = {};
    std::vector<std::string> nexts;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        std::stringstream fields(line);
        std::string first, targets, next, name, extra;
        fields >> first;
        if (first == "counters") {
            std::string g, t, b;
            fields >> g >> t >> b;
            if (std::sscanf(g.c_str(), "games=%d", &out.games) != 1 ||
                std::sscanf(t.c_str(), "tokens=%d", &out.tokens) != 1 ||
                std::sscanf(b.c_str(), "best=%d", &out.best) != 1) {
                why = where + "expected counters games=G tokens=T best=B";
                return false;
            }
            continue;
        }
        if (!(fields >> targets >> next >> name) || (fields >> extra)) {
            why = where + "expected FILE RECTANGLES NEXT NAME";
            return false;
        }
        ReplayScreen screen{first, {}, name};
        if (targets != "-" && !replay_detail::ParseTargets(targets, screen.targets)) {
            why = where + "bad rectangles '" + targets + "'";
            return false;
        }
        if ((targets == "-") != (next == "-")) {
            why = where + "a screen without rectangles is the last one, and only it";
            return false;
        }
        out.screens.push_back(std::move(screen));
        nexts.push_back(next);
    }
    if (out.screens.empty() || out.games < 0) {
        why = "no screens or no counters";
        return false;
    }
    for (std::size_t i = 0; i < out.screens.size(); ++i) {
        const bool last = i + 1 == out.screens.size();
        if (last ? nexts[i] != "-" : nexts[i] != out.screens[i + 1].file) {
            why = out.screens[i].file + ": the next screen must be the following line's (" +
                  (last ? std::string("none") : out.screens[i + 1].file) + "), not " + nexts[i];
            return false;
        }
    }
    return true;
}

}  // namespace zibbo::testing
