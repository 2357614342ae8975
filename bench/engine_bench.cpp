// ChooseMove on the chain search's worst case (eight hand cards that all match each other, so
// every ordering is a chain) and on boards as they come up in play, and the chain search against
// the plain exhaustive one on the worst cases. The summary holds ChooseMove to at most 0.1 ms.
//
// Run: build/<dir>/bench/engine_bench [--benchmark_repetitions=5
//      --benchmark_report_aggregates_only=true]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/board.h"
#include "engine/card_search.h"
#include "engine/chain_search_reference.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "settings/program_settings.h"

namespace {

// In seconds, the unit MedianReporter::Seconds returns, so the two compare directly.
constexpr double kTargetSeconds = 100e-6;

// Builds the 58-character board text from its parts: hand at 0-23, play row at 24-35, power-ups at
// 36-39, ten dots at 40-49 and a fixed tail at 50-57, which puts an X at 54 and 57. Short parts
// are padded with dots, so "RG5" as play row becomes "RG5" and nine dots; longer ones would be cut
// off by the resize.
zibbo::Board Compose(std::string hand, std::string play, std::string powerUps = "") {
    hand.resize(24, '.');
    play.resize(12, '.');
    powerUps.resize(4, '.');
    return zibbo::Board(hand + play + powerUps + std::string(10, '.') + "....X..X");
}

// The rainbow setting is global, so it is set before the loop and put back to false after it;
// otherwise it would carry over into benchmarks that run later.
void Run(benchmark::State& state, const zibbo::Board& board, bool rainbow) {
    zibbo::Engine engine(1);
    zibbo::Settings().rainbow = rainbow;
    for (auto _ : state) {
        // The engine is reused, so its memory is cleared before each call. Without this, later
        // iterations could start from what earlier ones left behind and time a different decision.
        engine.memory = {};
        benchmark::DoNotOptimize(engine.ChooseMove(board, false));
    }
    zibbo::Settings().rainbow = false;
}

// Times the exhaustive search alone. The memory is const and stays empty, so every iteration gets
// the same input and needs no reset.
void RunPlainSearch(benchmark::State& state, const zibbo::Board& board) {
    const zibbo::EngineMemory memory;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zibbo::PickChainStartReference(board, memory));
    }
}

// The counterpart of RunPlainSearch, with the same board and the same empty memory, so that the
// two times differ only by the search.
void RunChainSearch(benchmark::State& state, const zibbo::Board& board) {
    const zibbo::EngineMemory memory;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zibbo::PickChainStart(board, memory));
    }
}

struct Case {
    // Joined to a prefix such as "ChooseMove/" both when registering and when reading the summary,
    // so it has to be unique among the cases.
    const char* name;
    zibbo::Board board;
    // TypicalFullHand appears twice with the same board, once with this on, which shows what the
    // setting costs.
    bool rainbow;
    bool worst;  // also timed against the plain search
};

// Microseconds for the summary, "-" for a benchmark that did not run.
std::string Micro(double seconds) {
    // A negative time is the reporter's mark for no result; 0.0000125 s, by contrast, gives
    // "12.50".
    if (seconds < 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds * 1e6);
    return text;
}

// Eight copies of one three-character card, which fill the 24 hand characters exactly.
const std::string kEightAlike = "RG5RG5RG5RG5RG5RG5RG5RG5";

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<Case> cases = {
        {"WorstCaseEmptyPlayRow", Compose(kEightAlike, ""), false, true},
        {"WorstCaseWithPlayRowCard", Compose(kEightAlike, "RG5"), false, true},
        // Eight different cards that still all share red.
        {"EightRedCardsWithPlayRowCard", Compose("RG1RY2RP3GR4YR5PR6RR7RGT", "YR9"), false, true},
        {"TypicalFullHand", Compose("RG5YP7GY2PP9RY5GG1YR3PGT", "YG4", "PW"), false, false},
        {"TypicalMidGame", Compose("RG5...PR8PP9..WGG1......", "YG4GY2YR3", "BW"), false, false},
        {"TypicalFullHandRainbow", Compose("RG5YP7GY2PP9RY5GG1YR3PGT", "YG4", "PW"), true, false},
    };
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((std::string("ChooseMove/") + c.name).c_str(), Run, c.board,
                                     c.rainbow)
            ->Unit(benchmark::kMicrosecond);
        if (c.worst) {
            benchmark::RegisterBenchmark((std::string("ChainSearch/") + c.name).c_str(),
                                         RunChainSearch, c.board)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("PlainSearch/") + c.name).c_str(),
                                         RunPlainSearch, c.board)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    zibbo::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-30s %14s %12s %12s  %s\n", "board", "ChooseMove us", "chain us", "plain us",
                "target: ChooseMove <= 100 us");
    int measured = 0;
    bool allMet = true;
    for (const Case& c : cases) {
        const double move = reporter.Seconds(std::string("ChooseMove/") + c.name);
        const double chain = reporter.Seconds(std::string("ChainSearch/") + c.name);
        const double plain = reporter.Seconds(std::string("PlainSearch/") + c.name);
        // Without a ChooseMove time the case gets no row and is not counted. A missing chain or
        // plain time only shows as "-" in its column.
        if (move < 0) {
            continue;
        }
        ++measured;
        // Only ChooseMove is held to the target: 85 us is met and 120 us is missed, whatever the
        // two searches took.
        const bool met = move <= kTargetSeconds;
        allMet = allMet && met;
        std::printf("%-30s %14s %12s %12s  %s\n", c.name, Micro(move).c_str(), Micro(chain).c_str(),
                    Micro(plain).c_str(), met ? "met" : "MISSED");
    }
    // If a filter left out every ChooseMove benchmark, measured is 0 and the program exits with 1,
    // even though allMet is still true.
    return zibbo::FinishSummary(measured, allMet);
}
