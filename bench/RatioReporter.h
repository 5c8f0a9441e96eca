#pragma once
// A console reporter that keeps each benchmark's time per iteration, so a program can print how
// its case compares with the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    /// Prints "a / b ratio: x" when both ran.
    void PrintRatio(const char* a, const char* b) const {
        auto x = seconds.find(a), y = seconds.find(b);
        if (x != seconds.end() && y != seconds.end() && y->second > 0)
            std::printf("%s / %s ratio: %.3f\n", a, b, x->second / y->second);
    }

    std::map<std::string, double> seconds;
};

}  // namespace benchsupport
