// ChooseMove on the chain search's worst case (eight hand cards that all match each other, so
// every ordering is explored) and on boards as they come up in play.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/board.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "settings/program_settings.h"

namespace {

zibbo::Board Compose(std::string hand, std::string play, std::string powerUps = "") {
    hand.resize(24, '.');
    play.resize(12, '.');
    powerUps.resize(4, '.');
    return zibbo::Board(hand + play + powerUps + std::string(10, '.') + "....X..X");
}

void Run(benchmark::State& state, const zibbo::Board& board, bool rainbow) {
    zibbo::Engine engine(1);
    zibbo::Settings().rainbow = rainbow;
    for (auto _ : state) {
        zibbo::ResetEngineState();
        benchmark::DoNotOptimize(engine.ChooseMove(board, false));
    }
    zibbo::Settings().rainbow = false;
}

const std::string kEightAlike = "RG5RG5RG5RG5RG5RG5RG5RG5";

void BM_WorstCaseEmptyPlayRow(benchmark::State& state) {
    Run(state, Compose(kEightAlike, ""), false);
}
void BM_WorstCaseWithPlayRowCard(benchmark::State& state) {
    Run(state, Compose(kEightAlike, "RG5"), false);
}
// Eight different cards that still all share red.
void BM_EightRedCardsWithPlayRowCard(benchmark::State& state) {
    Run(state, Compose("RG1RY2RP3GR4YR5PR6RR7RGT", "YR9"), false);
}
void BM_TypicalFullHand(benchmark::State& state) {
    Run(state, Compose("RG5YP7GY2PP9RY5GG1YR3PGT", "YG4", "PW"), false);
}
void BM_TypicalMidGame(benchmark::State& state) {
    Run(state, Compose("RG5...PR8PP9..WGG1......", "YG4GY2YR3", "BW"), false);
}
void BM_TypicalFullHandRainbow(benchmark::State& state) {
    Run(state, Compose("RG5YP7GY2PP9RY5GG1YR3PGT", "YG4", "PW"), true);
}

BENCHMARK(BM_WorstCaseEmptyPlayRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseWithPlayRowCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightRedCardsWithPlayRowCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypicalFullHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypicalMidGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypicalFullHandRainbow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
