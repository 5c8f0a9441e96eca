// One durable preference write (Set, committed) against the classic way of making the same
// data durable by hand: write a temporary file, fsync it, rename it over the old one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("crashline-bench-prefs-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void PrefsSet(benchmark::State& state) {
    fs::path db = BenchDir() / "prefs.db";
    engine::PrefsStore store(db.string());
    int i = 0;
    for (auto _ : state) {
        store.SetInt("Coins", i++);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PrefsSet)->Name("prefs_set");

void FsyncRename(benchmark::State& state) {
    fs::path file = BenchDir() / "prefs.txt";
    std::string tmp = (BenchDir() / "prefs.txt.tmp").string();
    int i = 0;
    for (auto _ : state) {
        std::string text = "Coins=" + std::to_string(i++) + "\n";
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            fsync(fd) != 0) {
            state.SkipWithError("cannot write the baseline file");
            if (fd >= 0) close(fd);
            break;
        }
        close(fd);
        std::rename(tmp.c_str(), file.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FsyncRename)->Name("fsync_rename");

// Keeps the mean time per iteration of every run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto a = reporter.seconds.find("prefs_set");
    auto b = reporter.seconds.find("fsync_rename");
    if (a != reporter.seconds.end() && b != reporter.seconds.end() && b->second > 0)
        std::printf("prefs_set / fsync_rename ratio: %.3f\n", a->second / b->second);
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
