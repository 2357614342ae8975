/*
 * Runs the real zibbo-engine program and checks its output, error text and exit status. RunTool
 * passes input and output through files in a temporary directory, with a shell command in between.
 * Each run is a new process, so engine memory carries over between the lines of one input but not
 * from one RunTool call to the next. Exit status 0 stands for a clean replay, 1 for malformed
 * lines and 2 for bad options.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the command exits normally, so it cannot be mistaken for one of the
// tool's own codes.
struct ToolRun {
    std::string out;
    std::string err;
    int status = -1;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs zibbo-engine with `args` on `input` through the shell, as a user would.
ToolRun RunTool(const std::string& args, const std::string& input) {
    // The process id keeps test programs running at the same time out of each other's files. Calls
    // within one process reuse the name, which works because they run one after another.
    const fs::path dir =
        fs::temp_directory_path() / ("zibbo-engine-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the input is on disk before
    // the shell opens it.
    std::ofstream(dir / "in") << input;
    // The paths are quoted against spaces, but args is not, so that the shell splits "--seed 7"
    // into two arguments.
    const std::string command = std::string("'") + ZIBBO_BINARY_DIR "/tools/zibbo-engine' " + args +
                                " < '" + (dir / "in").string() + "' > '" + (dir / "out").string() +
                                "' 2> '" + (dir / "err").string() + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files have to be read before the directory is removed.
    run.out = ReadFile(dir / "out");
    run.err = ReadFile(dir / "err");
    fs::remove_all(dir);
    return run;
}

// A board from its parts, each padded with '.': hand row (24), play row (12), power-ups (4),
// pick screen flag and grid (10), flags 50 to 57 (8).
std::string Compose(std::string hand, std::string play = "", std::string powerUps = "",
                    std::string pick = "", std::string flags = "") {
    hand.resize(24, '.');
    play.resize(12, '.');
    powerUps.resize(4, '.');
    pick.resize(10, '.');
    flags.resize(8, '.');
    return hand + play + powerUps + pick + flags;
}

TEST(EngineToolTest, ReplaysAGameAndKeepsTheEngineMemory) {
    // The plus-two at 38 sets last to 36, and the shown hint leaves it there, so the next played
    // board answers 57 (undo) and then 50. By then last is 50, yet the grey wild at 39 still
    // brings an undo, and that answer leaves last unchanged.
    const std::string input =
        "play " + Compose("RG5YP5", "YY2", "", "", "....X...") + "\n" +       // a chain card
        Compose("RR1GG2", "", "..P", "", "....X..X") + "\n" +                 // plus-two, bare line
        "\n" +                                                                // skipped
        "show " + Compose("", "", "", "", "..X") + "\n" +                     // a hint only
        "play " + Compose("RR1GG2", "", "..B", "", "X......X") + "\r\n" +     // undo the plus-two
        "  play   " + Compose("RR1GG2", "", "..BM", "", "X......X") + "\n" +  // undo, grey wild
        "play " + Compose("RR1", "", "", "X.C.C") + "\n";                     // pick screen, row 2
    const ToolRun run = RunTool("--seed 7", input);
    // Only the pick screen line draws a random number, so the first draw from the same seed gives
    // the cell. Row 1 is passed over because its first cell, 41, is empty, which leaves 44 + r.
    std::srand(7);
    const int r = std::rand() % 3;
    EXPECT_EQ(run.out,
              "[3] last=0\n"
              "[38] last=36\n"
              "[52] last=36\n"
              "[57,50] last=50\n"
              "[57,39] last=50\n"
              "[" +
                  std::to_string(44 + r) + "] last=" + std::to_string(44 + r) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(EngineToolTest, RainbowOptionPlaysForTheSet) {
    // Seven cards, with the four 5s at 6, 9, 12 and 15. YY4 in the play row makes eight and lifts
    // the suspension. The first 5 sharing a colour with YY4 on the same side is GY5 at 9, through
    // its right Y.
    const std::string set = "YY1YY2RG5GY5PR5YP5YY3";
    const std::string input = "play " + Compose("RR1GG2", "", "", "", "....X...") + "\n" + "show " +
                              Compose(set, "", "", "", "....X...") + "\n" + "show " +
                              Compose(set, "YY4", "", "", "....X...") + "\n";
    EXPECT_EQ(RunTool("--seed 1", input).out, "[] last=0\n[0] last=0\n[0] last=0\n");
    // Two cards and an empty play row suspend the rainbow search until eight cards show.
    EXPECT_EQ(RunTool("--rainbow --seed 1", input).out, "[54] last=54\n[0] last=54\n[9] last=54\n");
}

TEST(EngineToolTest, ReportsMalformedLinesAndGoesOn) {
    const std::string board = Compose("RG5YP5", "", "", "", "....X...");
    const std::string input = "play " + board.substr(1) + "\n" +  // 57 characters
                              "show " + board + "\n" +            //
                              "hint " + board + "\n" +            //
                              board.substr(0, 10) + "r" + board.substr(11) + "\n" + "play\n" +  //
                              "play " + board + " " + board + "\n" +                            //
                              board + "\n";
    const ToolRun run = RunTool("--seed 1", input);
    EXPECT_EQ(run.out, "[0] last=0\n[0] last=0\n");
    EXPECT_EQ(run.err,
              "error: line 1: board has 57 characters, expected 58\n"
              "error: line 3: unknown command 'hint' (play or show)\n"
              "error: line 4: 'r' at position 10 is not a board symbol\n"
              "error: line 5: no board after 'play'\n"
              "error: line 6: unexpected text after the board\n");
    EXPECT_EQ(run.status, 1);
}

TEST(EngineToolTest, RejectsBadOptions) {
    // The last seed is a number but does not fit in 32 bits, and a negative one is refused instead
    // of wrapping round.
    for (const char* args : {"--seed", "--seed x", "--seed -1", "--seed 99999999999", "--fast"}) {
        const ToolRun run = RunTool(args, "");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("usage: zibbo-engine"), std::string::npos) << args;
    }
}

TEST(EngineToolTest, SampleBoardsReplayCleanly) {
    const ToolRun run = RunTool("--seed 1", ReadFile(ZIBBO_SOURCE_DIR "/tools/sample-boards.txt"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.out.empty());
}

}  // namespace
