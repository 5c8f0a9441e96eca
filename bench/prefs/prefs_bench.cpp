// One durable preference write (Set, committed) against the classic way of making the same
// data durable by hand: write a temporary file, fsync it, rename it over the old one. And a
// read of a value read every frame (the graphics switches) against the same key looked up in a
// plain hash map: the store answers reads from the rows it has read or written.
// Besides the mean, every write is timed on its own: a write runs on the game's thread, so the
// worst one (a checkpoint, a sync) is a dropped frame. The median, p99 and worst of each are
// printed side by side at the end, with those of a bare SQLite store that checkpoints inside
// its commits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/RatioReporter.h"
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

using Clock = std::chrono::steady_clock;

// Microseconds of every single write of the last run of each benchmark.
std::map<std::string, std::vector<double>>& Samples() {
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The game writes in bursts (a level's results, a purchase) with frames of no writes between:
// here 500 writes, then 60 ms of other work, in which the helper thread may checkpoint.
// `nonstop` writes without a pause, so past the log's cap the checkpoints run beside writes.
void PrefsSet(benchmark::State& state, bool nonstop) {
    fs::path db = BenchDir() / (nonstop ? "nonstop.db" : "prefs.db");
    engine::PrefsStore store(db.string());
    std::vector<double>& samples = Samples()[nonstop ? "prefs_nonstop" : "prefs_set"];
    samples.clear();
    int i = 0;
    for (auto _ : state) {
        if (!nonstop && i % 500 == 499) {
            // The game's thread stays busy between bursts (it draws frames); it does not sleep.
            state.PauseTiming();
            Clock::time_point until = Clock::now() + std::chrono::milliseconds(60);
            while (Clock::now() < until) {
            }
            state.ResumeTiming();
        }
        Clock::time_point start = Clock::now();
        store.SetInt("Coins", i++);
        samples.push_back(Micros(start, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(PrefsSet, bursts, false)->Name("prefs_set");
BENCHMARK_CAPTURE(PrefsSet, nonstop, true)->Name("prefs_set_nonstop");

// The same writes on a bare SQLite connection in the same mode, with SQLite's own checkpoint
// inside the commit that fills the log: the stall the helper thread takes off the game's thread.
void SqliteInlineCheckpoint(benchmark::State& state) {
    std::string db = (BenchDir() / "inline.db").string();
    sqlite3* h = nullptr;
    sqlite3_stmt* set = nullptr;
    if (sqlite3_open(db.c_str(), &h) != SQLITE_OK ||
        sqlite3_exec(
            h,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT "
            "PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
            nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            h,
            "INSERT INTO prefs(key, type, value) VALUES('Coins', 0, ?1) ON CONFLICT(key) DO UPDATE "
            "SET type = excluded.type, value = excluded.value",
            -1, &set, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the bare SQLite store");
        sqlite3_close(h);
        return;
    }
    sqlite3_busy_timeout(h, 2000);
    std::vector<double>& samples = Samples()["sqlite_inline"];
    samples.clear();
    int i = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        sqlite3_bind_int(set, 1, i++);
        sqlite3_step(set);
        sqlite3_reset(set);
        samples.push_back(Micros(start, Clock::now()));
    }
    sqlite3_finalize(set);
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SqliteInlineCheckpoint)->Name("sqlite_inline");

void FsyncRename(benchmark::State& state) {
    fs::path file = BenchDir() / "prefs.txt";
    std::string tmp = (BenchDir() / "prefs.txt.tmp").string();
    std::vector<double>& samples = Samples()["fsync_rename"];
    samples.clear();
    int i = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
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
        samples.push_back(Micros(start, Clock::now()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FsyncRename)->Name("fsync_rename");

// The settings page's switches are read every frame; one was written earlier in the run.
void PrefsGet(benchmark::State& state) {
    engine::PrefsStore store((BenchDir() / "reads.db").string());
    store.SetInt("ShadowOpen", 1);
    int sum = 0;
    for (auto _ : state) {
        sum += store.GetInt("ShadowOpen", 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PrefsGet)->Name("prefs_get");

void MapGet(benchmark::State& state) {
    std::unordered_map<std::string, int> map{{"ShadowOpen", 1}};
    int sum = 0;
    for (auto _ : state) {
        std::string_view key = "ShadowOpen";
        sum += map.find(std::string(key))->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MapGet)->Name("map_get");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("prefs_set", "fsync_rename");
    reporter.PrintRatio("prefs_get", "map_get");
    std::printf("%-18s %10s %10s %10s %10s %10s\n", "one write", "writes", "median us", "p99 us", "worst us",
                "over 2 ms");
    for (auto& [name, samples] : Samples()) {
        if (samples.empty()) continue;
        std::sort(samples.begin(), samples.end());
        auto at = [&](double q) {
            return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))];
        };
        size_t slow =
            static_cast<size_t>(samples.end() - std::upper_bound(samples.begin(), samples.end(), 2000.0));
        std::printf("%-18s %10zu %10.1f %10.1f %10.1f %10zu\n", name.c_str(), samples.size(), at(0.5),
                    at(0.99), samples.back(), slow);
    }
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
