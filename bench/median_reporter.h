#pragma once

// The console report of Google Benchmark, keeping each benchmark's time for the summary that a
// benchmark program prints after the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zibbo {

/// Keeps, for each benchmark by name, the real time of one iteration in seconds: the median over
/// its repetitions. With --benchmark_report_aggregates_only=true only the aggregates arrive and
/// the "median" one is taken; otherwise the median of the repetitions themselves (one run is its
/// own median).
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) {
                continue;
            }
            const double seconds = run.real_accumulated_time / double(run.iterations);
            if (run.run_type == Run::RT_Iteration) {
                samples_[run.run_name.str()].push_back(seconds);
            } else if (run.aggregate_name == "median") {
                medians_[run.run_name.str()] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Seconds per iteration, or a negative value when the benchmark did not run (left out by a
    /// filter, or failed).
    double Seconds(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end()) {
            return median->second;
        }
        const auto found = samples_.find(name);
        if (found == samples_.end() || found->second.empty()) {
            return -1;
        }
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

  private:
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> medians_;
};

/// The last line of a summary and the program's exit status. A summary with nothing in it (every
/// benchmark it compares was left out or failed) says so and fails, so that it never passes for
/// "all targets met".
inline int FinishSummary(int measured, bool allMet) {
    if (measured == 0) {
        std::printf("no data: none of the benchmarks this summary compares ran\n");
        return 1;
    }
    std::printf("%s\n", allMet ? "all targets met" : "some targets missed");
    return 0;
}

}  // namespace zibbo
