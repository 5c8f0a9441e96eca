// The event log's file work, off the frame, against the bare file work it stands on:
//  - a save (one record delivered, one recorded: what every save check does while the game
//    is online) of logs of 1k, 10k and 100k records, against one fsync'd rewrite of the same
//    bytes (the floor of a save that replaces the file);
//  - a load (the oldest 256 records parsed, the rest counted) against reading the same bytes;
//  - six seconds of frames (60 a second) of a game holding a 100,000-record log while it records
//    events and saves every half second: the worst frame against the worst of the same loop
//    without a log, and against the old way (the whole list written on the frame). The goal is
//    no frame over 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalysisManager.h"
#include "game/analytics/EventLogWriter.h"
#include "game/analytics/FileUtils.h"
#include "game/services/ConsentGate.h"

namespace fs = std::filesystem;
using namespace Tamsel::Analysis;
using Tamsel::Utils::FileUtils;
using Clock = std::chrono::steady_clock;

namespace {

double g_worstWithLog = -1, g_worstBare = -1;

fs::path BenchDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("crashline-bench-events-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A record as a phone writes it (about 320 bytes).
EventItem Record(long n) {
    EventItem e;
    e.device_type = "Xiaomi Redmi Note 12 Pro";
    e.device_name = "Redmi Note 12 Pro";
    e.device_uniqueIdentifier = "6f1c2a9e4b7d4e0f9a3c8b5d2e1f0a7c";
    e.os_platform = "Android OS 13 / API-33 (TKQ1.221114.001/V14.0.6.0.TMOCNXM)";
    e.language_code = "ChineseSimplified";
    e.connection_type = "Carrier";
    e.carrier_name = "China Mobile";
    e.app_id = "com.tamsel.crashline";
    e.app_name = "Crashline";
    e.app_version = "1.0.0";
    e.access_event_code = "LevelStart_Story" + std::to_string(n);
    e.access_datetime = "2027-01-03 10:00:00:00";
    return e;
}

std::string Path(long records) {
    return (BenchDir() / ("log" + std::to_string(records) + ".txt")).string();
}

std::string MakeLog(long records) {
    std::string path = Path(records);
    std::string text;
    for (long i = 0; i < records; ++i) {
        if (i > 0) text += "^|^";
        text += Record(i).ToString();
    }
    FileUtils::WriteFile(path, text);
    return path;
}

void EventLogSave(benchmark::State& state) {
    const long records = state.range(0);
    const std::string path = MakeLog(records);
    long next = 0;
    EventLogWriter::Job carry;
    for (auto _ : state) {
        EventLogWriter::Job job;
        job.drops.push_back(Record(next).ToString());
        job.appends.push_back(Record(next + records).ToString());
        ++next;
        auto r = EventLogWriter::Run(path, std::move(job), carry);
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BareRewrite(benchmark::State& state) {
    const std::string path = Path(state.range(0)) + ".bare";
    const std::string bytes(fs::file_size(MakeLog(state.range(0))), 'x');
    for (auto _ : state) FileUtils::WriteFile(path, bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void EventLogLoad(benchmark::State& state) {
    const std::string path = MakeLog(state.range(0));
    EventLogWriter::Job carry;
    for (auto _ : state) {
        EventLogWriter::Job job;
        job.readCount = AnalysisManager::kWindow;
        auto r = EventLogWriter::Run(path, std::move(job), carry);
        benchmark::DoNotOptimize(r.read.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BareRead(benchmark::State& state) {
    const std::string path = MakeLog(state.range(0));
    for (auto _ : state) {
        std::string text = FileUtils::ReadFile(path);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

BENCHMARK(EventLogSave)
    ->Name("event_log_save")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareRewrite)
    ->Name("bare_rewrite")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EventLogLoad)
    ->Name("event_log_load")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareRead)->Name("bare_read")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Frames of an App paced to 60 per second of real time, one event recorded every 10 frames;
// `withLog` false runs the same loop without the event log. The worst frame of the run and
// the saves written during it go into the counters.
void Frames(benchmark::State& state, bool withLog) {
    const fs::path dir = BenchDir() / (withLog ? "frames" : "frames-bare");
    fs::create_directories(dir);
    constexpr long kRecords = 100000;
    if (withLog)
        fs::copy_file(MakeLog(kRecords), dir / "tmAnalysis.txt", fs::copy_options::overwrite_existing);
    engine::Log::Capture lines;  // counts the saves, keeps the event lines off the console
    engine::AppConfig cfg;
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    cfg.dataDir = dir.string();
    engine::App app(cfg);
    Crashline::ConsentGate::Open();  // the player agreed: events are recorded
    AnalysisManager* log = nullptr;
    if (withLog) {
        auto* go = engine::GameObject::Create("Analysis");
        go->SetActive(false);
        log = go->AddComponent<AnalysisManager>();
        log->hostUrl = "http://collect.tamsel.example/shooter/s.php";  // never reached: every upload fails
        log->_saveTimeInterval = 0.5f;
        go->SetActive(true);
    }
    double worst = 0;
    long frame = 0;
    Clock::time_point next = Clock::now();
    for (auto _ : state) {
        if (log && frame % 10 == 0) log->Event("Tick");
        Clock::time_point start = Clock::now();
        app.RunFrame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++frame;
        next += std::chrono::microseconds(16667);
        state.PauseTiming();
        std::this_thread::sleep_until(next);
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    (withLog ? g_worstWithLog : g_worstBare) = worst;
    state.counters["saves"] = static_cast<double>(lines.Count("event log saved"));
    if (log) {
        state.counters["loaded"] = log->Loaded() ? 1 : 0;
        state.counters["records"] = static_cast<double>(log->Count());
        state.counters["held"] = static_cast<double>(log->Items().size());
    }
}
BENCHMARK_CAPTURE(Frames, log, true)
    ->Name("frames_with_100k_log")
    ->Iterations(360)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frames, bare, false)
    ->Name("frames_without_log")
    ->Iterations(360)
    ->Unit(benchmark::kMicrosecond);

// The old way: the whole list turned into text and written on the frame.
void InlineSave(benchmark::State& state) {
    const std::string path = MakeLog(100000);
    std::vector<std::shared_ptr<EventItem>> list = AnalysisManager::Deserialize(FileUtils::ReadFile(path));
    for (auto _ : state) FileUtils::WriteFile(path, AnalysisManager::Serialize(list));
}
BENCHMARK(InlineSave)->Name("inline_save_100k")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1000", "10000", "100000"}) {
        reporter.PrintRatio((std::string("event_log_save/") + n).c_str(),
                            (std::string("bare_rewrite/") + n).c_str());
        reporter.PrintRatio((std::string("event_log_load/") + n).c_str(),
                            (std::string("bare_read/") + n).c_str());
    }
    reporter.PrintRatio("inline_save_100k", "event_log_save/100000");
    if (g_worstWithLog >= 0 && g_worstBare >= 0)
        std::printf(
            "worst frame with a 100,000-record log saving: %.3f ms (without the log: %.3f ms; goal: 2 ms)\n",
            g_worstWithLog, g_worstBare);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
