// The best-run path text of a one-minute run (3600 samples): writing it against a loop that
// only formats the same numbers (to_chars), and reading it against a loop that only parses
// them (from_chars). The ratios say what the format's own work costs on top.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "game/level/HistoryBestManager.h"

namespace {

using Crashline::HistoryBestManager;

// Built once, on the first call, and shared by all four cases, so they work on identical samples.
const HistoryBestManager::HistoryList& Run() {
    static HistoryBestManager::HistoryList list = [] {
        HistoryBestManager::HistoryList l;
        for (int i = 0; i < 3600; ++i) {
            // 60 samples a second: the last, i = 3599, lies at about 59.98 s.
            float t = i / 60.0f;
            // The heading turns at 0.3 rad/s. The half angles below make it a unit quaternion
            // about the y axis.
            float yaw = t * 0.3f;
            l.push_back({t,
                         {std::sin(t * 0.2f) * 120.0f, 0.4f + 0.05f * std::sin(t * 3.0f), t * 18.5f},
                         {0, std::sin(yaw / 2), 0, std::cos(yaw / 2)}});
        }
        return l;
    }();
    return list;
}

void Write(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HistoryBestManager::ListToString(Run()));
    state.SetItemsProcessed(state.iterations() * 3600);
}
// The name is the key main passes to PrintRatio; if the two differ, no ratio is printed.
BENCHMARK(Write)->Name("path_write");

// Formats eight numbers per sample, the time with three decimals and the seven others with up to
// seven significant digits. Each overwrites the same buffer, so no text is built up.
void FormatOnly(benchmark::State& state) {
    char buf[64];
    for (auto _ : state) {
        size_t total = 0;
        for (const auto& s : Run()) {
            total += std::to_chars(buf, buf + sizeof buf, s.time, std::chars_format::fixed, 3).ptr - buf;
            for (float v : {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y,
                            s.rotation.z, s.rotation.w})
                total += std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7).ptr - buf;
        }
        // The summed lengths give the formatting a visible result, which keeps the compiler from
        // removing it.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 3600);
}
BENCHMARK(FormatOnly)->Name("format_only");

void Read(benchmark::State& state) {
    // Written before the timed loop, so the case measures reading alone.
    const std::string text = HistoryBestManager::ListToString(Run());
    for (auto _ : state) benchmark::DoNotOptimize(HistoryBestManager::StringToList(text));
    state.SetItemsProcessed(state.iterations() * 3600);
}
BENCHMARK(Read)->Name("path_read");

void ParseOnly(benchmark::State& state) {
    // The same numbers as texts of their own, so only the number reading is left.
    std::vector<std::string> numbers;
    // Makes 3600 x 8 = 28,800 short strings before timing starts, using the manager's own number
    // writers.
    for (const auto& s : Run()) {
        std::string one;
        HistoryBestManager::AppendTime(one, s.time);
        numbers.push_back(one);
        for (float v : {s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y, s.rotation.z,
                        s.rotation.w}) {
            // The string is reused, so it is emptied first to keep one number per entry.
            one.clear();
            HistoryBestManager::AppendNumber(one, v);
            numbers.push_back(one);
        }
    }
    for (auto _ : state) {
        float sum = 0;
        for (const std::string& n : numbers) {
            float v = 0;
            std::from_chars(n.data(), n.data() + n.size(), v);
            // Adding up the values makes each parsed number count towards a result that is kept.
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 3600);
}
BENCHMARK(ParseOnly)->Name("parse_only");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reporter holds the times in its own map, so they can still be read after Shutdown. If a
    // filter left out either case, its line is not printed.
    reporter.PrintRatio("path_write", "format_only");
    reporter.PrintRatio("path_read", "parse_only");
    return 0;
}
