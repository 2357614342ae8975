// take-templates: cuts the built-in template bitmaps from the practice table as Chromium draws it,
// and optionally records reader fixtures (window captures with what must be read from them).
//
//   take-templates [--res DIR] [--fixtures DIR] [--no-templates] [--keep-going]
//
// It runs on the current DISPLAY, which should be a private one (tools/with-xvfb.sh), because it
// opens and closes browser windows and reads the screen. For each view of the table it starts
// Chromium through tools/practice-browser.sh, waits until the picture is steady, finds the anchor
// point (the bar templates with their confirmation, else the knob template), and cuts every
// template at its place relative to the anchor. Templates go to DIR/<id>.bmp (24-bit BMP); the
// anchor bars 996 to 998 are never written.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_backend.h"
#include "vision/image_file.h"
#include "vision/imaging.h"

namespace zibbo {
namespace {

using namespace std::chrono_literals;

constexpr Colour kOrange = MakeColour(255, 150, 0);
constexpr Colour kDark = MakeColour(33, 33, 33);
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBestGreen = MakeColour(167, 228, 96);
constexpr Colour kBlack = 0;
constexpr int kKnobId = 157;

// One template: its resource number and its rectangle relative to the anchor point (left, top,
// width, height).
struct Cut {
    int id;
    int dx, dy, w, h;
};

// A counter shown on a view: the digits are cut from its strip, in the reader's digit colour.
struct Counter {
    int value;
    bool best;
};

struct View {
    std::string name;
    std::string query;
    std::vector<Cut> cuts;
    std::vector<Counter> counters;
};

Cut HandGlyph(int id, int slot) {
    return {id, -518 + 68 * slot - 11, 259 - 8, 17, 17};
}
Cut PlayGlyph(int id, int slot) {
    return {id, -530 + 82 * slot - 8, 89 - 8, 17, 17};
}

std::vector<View> TemplateViews() {
    const std::string empty24(24, '.');
    return {
        {"play-a",
         "seed=1&screen=play&hand=RG1GP2PY3YR4RR5GG6PP7...&play=YY8RR9GGTPPW&pu=BMPW&undos=2",
         {HandGlyph(161, 0),
          HandGlyph(162, 1),
          HandGlyph(163, 2),
          HandGlyph(164, 3),
          HandGlyph(165, 4),
          HandGlyph(166, 5),
          HandGlyph(167, 6),
          PlayGlyph(191, 0),
          PlayGlyph(192, 1),
          PlayGlyph(183, 2),
          PlayGlyph(193, 3),
          {223, -529, 131, 32, 27},
          {222, -460, 133, 35, 24},
          {246, -219, 347, 15, 15},
          {232, -314, 324, 17, 17}},
         {}},
        {"play-b",
         "seed=1&screen=play&hand=YY8RG9PYT..W" + std::string(12, '.') + "&play=RR1GG2PP3YY4",
         {HandGlyph(168, 0), HandGlyph(169, 1), HandGlyph(170, 2), HandGlyph(160, 3),
          PlayGlyph(184, 0), PlayGlyph(185, 1), PlayGlyph(186, 2), PlayGlyph(187, 3)},
         {}},
        {"play-c",
         "seed=1&screen=play&hand=" + empty24 + "&play=RR5GG6PP7",
         {PlayGlyph(188, 0), PlayGlyph(189, 1), PlayGlyph(190, 2)},
         {}},
        {"pick",
         "seed=1&screen=pick",
         {{kKnobId, -6, -5, 12, 10}, {203, -314, 324, 17, 17}, {205, -413, 64, 50, 38}},
         {}},
        {"out", "seed=1&screen=out", {{226, -330, 320, 56, 24}}, {}},
        {"clear", "seed=1&screen=clear", {{229, -318, 318, 25, 29}}, {}},
        {"roundover", "seed=1&screen=roundover", {{231, -320, 319, 28, 28}}, {}},
        {"ok", "seed=1&screen=ok", {{233, -298, 237, 45, 40}}, {}},
        {"tally", "seed=1&screen=tally", {{245, -288, 403, 17, 17}}, {}},
        {"end-1",
         "seed=1&screen=end&tok=120&best=102",
         {{230, -268, 251, 37, 27}},
         {{120, false}, {102, true}}},
        {"end-2", "seed=1&screen=end&tok=345&best=134", {}, {{345, false}, {134, true}}},
        {"end-3", "seed=1&screen=end&tok=678&best=56", {}, {{678, false}, {56, true}}},
        {"end-4", "seed=1&screen=end&tok=9&best=78", {}, {{9, false}, {78, true}}},
        {"end-5", "seed=1&screen=end&tok=0&best=9", {}, {{0, false}, {9, true}}},
    };
}

// Fixture views: every screen and flag, hands of 0 to 8 cards, two-colour and wild cards, the
// four power-up forms, the pick grid and every digit of both fonts.
std::vector<View> FixtureViews() {
    std::vector<View> views;
    const std::vector<std::string> cards = {"RG5", "YY9", "..W", "PR2", "GGT", "YP7", "RR1", "GY4"};
    for (int n = 0; n <= 8; ++n) {
        std::string hand;
        for (int k = 0; k < 8; ++k) {
            // Gaps between cards as well as a packed hand.
            const bool filled = (n == 8) || ((k * 5 + n) % 8 < n);
            hand += filled ? cards[std::size_t((k + n) % 8)] : "...";
        }
        const char* pus[] = {"PWBM", "....", "WPMB", "BBMM", "PPWW",
                             "MWBP", "P...", "...W", "BMPW"};
        const char* plays[] = {"RG5",    "",    "YY9GGT", "..W", "PR2YP7RR1GY4",
                               "GGTRR1", "YP7", "RG5..W", "GY4"};
        views.push_back({"play-hand" + std::to_string(n),
                         "seed=" + std::to_string(10 + n) + "&screen=play&hand=" + hand + "&play=" +
                             plays[n] + "&pu=" + pus[n] + "&undos=" + (n % 2 ? "1" : "0"),
                         {},
                         {}});
    }
    views.push_back({"play-seed7", "seed=7", {}, {}});
    views.push_back({"out",
                     "seed=3&screen=out&hand=RG5...YP2GGT..W......&play=RR1PP8&pu=BMPW&undos=2",
                     {},
                     {}});
    views.push_back({"out-noundo",
                     "seed=4&screen=out&hand=RG5YY9PP2GGT....YP7RR1&play=GY4&pu=....&undos=0",
                     {},
                     {}});
    views.push_back({"pick-full", "seed=5&screen=pick", {}, {}});
    views.push_back({"pick-partial", "seed=5&screen=pick&grid=X..C.C..X", {}, {}});
    views.push_back({"pick-done", "seed=5&screen=pick&grid=.X..X...X", {}, {}});
    views.push_back({"ok", "seed=6&screen=ok&bonus=17", {}, {}});
    views.push_back({"clear", "seed=6&screen=clear", {}, {}});
    views.push_back({"roundover", "seed=6&screen=roundover", {}, {}});
    views.push_back({"tally", "seed=6&screen=tally&score=42&bonus=17", {}, {}});
    const int tokens[] = {120, 345, 678, 9, 0};
    const int best[] = {102, 134, 56, 78, 149};
    for (int i = 0; i < 5; ++i) {
        views.push_back({"end-" + std::to_string(tokens[i]) + "-" + std::to_string(best[i]),
                         "seed=8&screen=end&tok=" + std::to_string(tokens[i]) +
                             "&best=" + std::to_string(best[i]),
                         {},
                         {}});
    }
    return views;
}

// The browser showing one view; closed when the object goes.
class Browser {
  public:
    explicit Browser(const std::string& query) {
        const std::string command =
            std::string("'") + ZIBBO_SOURCE_DIR + "/tools/practice-browser.sh' '" + query + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return;
        }
        char line[64] = {};
        if (std::fgets(line, sizeof line, pipe) != nullptr) {
            pid_ = std::atoi(line);
        }
        pclose(pipe);
    }
    ~Browser() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
    }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    bool Started() const { return pid_ > 0; }

  private:
    pid_t pid_ = 0;
};

WindowId FindTableWindow() {
    auto& windows = Platform().Windows();
    for (WindowId w : windows.TopLevelWindows()) {
        if (windows.Title(w).rfind("Practice table - ", 0) == 0) {
            return w;
        }
    }
    return kNoWindow;
}

bool WaitForNoTable() {
    for (int i = 0; i < 100; ++i) {
        if (FindTableWindow() == kNoWindow) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Waits for the table's window and for two identical captures in a row, so the page has been
// painted; leaves the capture in `snapshot`.
WindowId WaitForSteadyTable(Image& snapshot) {
    WindowId w = kNoWindow;
    for (int i = 0; i < 300 && w == kNoWindow; ++i) {
        std::this_thread::sleep_for(100ms);
        w = FindTableWindow();
    }
    if (w == kNoWindow) {
        return kNoWindow;
    }
    Image previous;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(300ms);
        if (!TakeWindowSnapshot(w, snapshot)) {
            continue;
        }
        if (!previous.Empty() && previous == snapshot) {
            return w;
        }
        previous = snapshot;
    }
    return kNoWindow;
}

// The anchor point: a bar template confirmed by the dark bar and the orange edge, else the knob.
std::optional<Point> FindAnchor(const Image& snapshot, WindowId w, const Image& knob) {
    const Rect all{0, 0, snapshot.Width() - 1, snapshot.Height() - 1};
    std::optional<Point> found;
    for (int id : {998, 997, 996}) {
        Point p;
        if (!FindResourceInRect(snapshot, w, id, p, all, 35)) {
            continue;
        }
        const bool dark = CountColorPixelsInRect(snapshot, w, kDark,
                                                 {p.x + 35, p.y - 8, p.x + 140, p.y + 10}, 5) >= 50;
        const bool edge =
            CountColorPixelsInRect(snapshot, w, kOrange, {p.x + 20, p.y + 12, p.x + 30, p.y + 28},
                                   35) >= 10 ||
            CountColorPixelsInRect(snapshot, w, kOrange, {p.x + 20, p.y - 23, p.x + 30, p.y - 7},
                                   35) >= 10;
        if (dark && edge) {
            found = p;
        }
        break;
    }
    if (!found && !knob.Empty()) {
        Point p;
        if (FindBitmap(snapshot, knob, p)) {
            found = p;
        }
    }
    return found;
}

// Cuts the digits of a counter strip: runs of columns that hold the digit colour, each as wide
// as its run and as high as the font, reduced to the digit colour on black.
bool CutDigits(const Image& snapshot, const Point& anchor, const Counter& counter,
               std::map<int, Image>& out) {
    const Rect strip = counter.best
                           ? Rect{anchor.x - 443, anchor.y + 357, anchor.x - 402, anchor.y + 379}
                           : Rect{anchor.x - 263, anchor.y + 204, anchor.x - 232, anchor.y + 217};
    const Colour colour = counter.best ? kBestGreen : kWhite;
    const int tolerance = counter.best ? 100 : 0;
    const int height = counter.best ? 23 : 13;
    Image grab;
    Image two;
    CropBitmap(snapshot, strip, grab);
    KeyColorFilter(grab, colour, kBlack, two, tolerance);
    std::vector<std::pair<int, int>> runs;
    int top = two.Height();
    for (int x = 0; x < two.Width(); ++x) {
        bool inked = false;
        for (int y = 0; y < two.Height(); ++y) {
            if (two.At(x, y) == colour) {
                inked = true;
                top = std::min(top, y);
            }
        }
        if (inked && (runs.empty() || runs.back().second != x - 1)) {
            runs.push_back({x, x});
        } else if (inked) {
            runs.back().second = x;
        }
    }
    const std::string digits = std::to_string(counter.value);
    if (runs.size() != digits.size()) {
        std::cerr << "take-templates: counter " << counter.value << " shows " << runs.size()
                  << " digits\n";
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const Rect cell{strip.left + runs[i].first, strip.top + top, strip.left + runs[i].second,
                        strip.top + top + height - 1};
        Image digit;
        CropBitmap(snapshot, cell, digit);
        KeyColorFilter(digit, colour, kBlack, digit, tolerance);
        out[(counter.best ? 100 : 0) + (digits[i] - '0')] = digit;
    }
    return true;
}

// Resource numbers of the digit pictures, 0 to 9.
constexpr int kTokenIds[10] = {235, 236, 237, 238, 239, 240, 241, 242, 243, 234};
constexpr int kBestIds[10] = {254, 250, 252, 256, 255, 251, 257, 258, 249, 253};

bool Write(const std::string& path, const Image& image) {
    std::string why;
    if (!WriteImageFile(path, image, &why)) {
        std::cerr << "take-templates: " << path << ": " << why << "\n";
        return false;
    }
    return true;
}

std::string TitleField(const std::string& title, const std::string& key) {
    const std::string tag = " " + key + "=";
    const auto at = title.find(tag);
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + tag.size();
    return title.substr(start, title.find(' ', start) - start);
}

int Run(const std::string& resDir, const std::string& fixtureDir, bool templates, bool keepGoing) {
    // The table's latest capture, reused by every view.
    Image snapshot;
    // A knob taken earlier serves until this run cuts its own from the first view without the bar.
    Image knob = LoadTemplateBitmap(kKnobId);
    std::optional<Point> lastAnchor;
    std::map<int, Image> digits;
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << "take-templates: " << what << "\n";
        ++failures;
        return !keepGoing;
    };

    if (templates) {
        for (const View& view : TemplateViews()) {
            WaitForNoTable();
            Browser browser(view.query);
            const WindowId w = browser.Started() ? WaitForSteadyTable(snapshot) : kNoWindow;
            if (w == kNoWindow) {
                if (fail(view.name + ": the table's window did not appear"))
                    return 1;
                continue;
            }
            std::optional<Point> anchor = FindAnchor(snapshot, w, knob);
            if (!anchor && lastAnchor) {
                // The knob is cut from the first view without the bar; the page keeps the anchor
                // where it was for the same window.
                anchor = lastAnchor;
            }
            if (!anchor) {
                if (fail(view.name + ": no anchor"))
                    return 1;
                continue;
            }
            lastAnchor = anchor;
            std::cout << view.name << ": anchor " << anchor->x << "," << anchor->y << "\n";
            for (const Cut& cut : view.cuts) {
                Image picture;
                CropBitmap(snapshot,
                           {anchor->x + cut.dx, anchor->y + cut.dy, anchor->x + cut.dx + cut.w - 1,
                            anchor->y + cut.dy + cut.h - 1},
                           picture);
                if (cut.id == kKnobId) {
                    knob = picture;
                }
                if (!Write(resDir + "/" + std::to_string(cut.id) + ".bmp", picture)) {
                    if (fail("cannot write template " + std::to_string(cut.id)))
                        return 1;
                }
            }
            for (const Counter& counter : view.counters) {
                if (!CutDigits(snapshot, *anchor, counter, digits)) {
                    if (fail(view.name + ": digits"))
                        return 1;
                }
            }
        }
        for (int d = 0; d < 10; ++d) {
            for (int best = 0; best < 2; ++best) {
                const auto it = digits.find(best * 100 + d);
                if (it == digits.end()) {
                    if (fail("digit " + std::to_string(d) + " was never shown"))
                        return 1;
                    continue;
                }
                const int id = best ? kBestIds[d] : kTokenIds[d];
                Write(resDir + "/" + std::to_string(id) + ".bmp", it->second);
            }
        }
    }

    if (!fixtureDir.empty()) {
        for (const View& view : FixtureViews()) {
            WaitForNoTable();
            Browser browser(view.query);
            const WindowId w = browser.Started() ? WaitForSteadyTable(snapshot) : kNoWindow;
            if (w == kNoWindow) {
                if (fail(view.name + ": the table's window did not appear"))
                    return 1;
                continue;
            }
            const std::string title = Platform().Windows().Title(w);
            const std::string base = fixtureDir + "/practice-" + view.name;
            if (!Write(base + ".png", snapshot)) {
                if (fail("cannot write " + base + ".png"))
                    return 1;
                continue;
            }
            std::ofstream text(base + ".txt");
            text << "query=" << view.query << "\n"
                 << "screen=" << TitleField(title, "screen") << "\n"
                 << "board=" << TitleField(title, "board") << "\n"
                 << "tokens=" << TitleField(title, "readtokens") << "\n"
                 << "best=" << TitleField(title, "readbest") << "\n";
            std::cout << view.name << ": " << TitleField(title, "board") << "\n";
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zibbo

int main(int argc, char** argv) {
    std::string resDir = std::string(ZIBBO_SOURCE_DIR) + "/res/bitmaps";
    std::string fixtureDir;
    bool templates = true;
    bool keepGoing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--res" && i + 1 < argc) {
            resDir = argv[++i];
        } else if (arg == "--fixtures" && i + 1 < argc) {
            fixtureDir = argv[++i];
        } else if (arg == "--no-templates") {
            templates = false;
        } else if (arg == "--keep-going") {
            keepGoing = true;
        } else {
            std::cerr << "usage: take-templates [--res DIR] [--fixtures DIR] [--no-templates] "
                         "[--keep-going]\n"
                         "Run it on a private display: tools/with-xvfb.sh -- take-templates\n";
            return 2;
        }
    }
    auto opened = zibbo::OpenX11Backend();
    if (!opened.backend) {
        std::cerr << "take-templates: " << opened.error << "\n";
        return 2;
    }
    zibbo::InstallBackend(opened.backend.get());
    const int status = zibbo::Run(resDir, fixtureDir, templates, keepGoing);
    zibbo::InstallBackend(nullptr);
    return status;
}
