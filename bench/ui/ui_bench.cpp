// The retained UI against laying everything out every frame, measured in the same run:
//   - one layout step of the shipped menu and of the driving HUD with nothing changed (the
//     overlay handed over again) against the same step forced to walk (the baseline), with
//     the overlay filled as in a window and without one (headless);
//   - a whole headless level played by the automatic driver, retained against a walk forced
//     every frame (what the UI did before it kept its layout): process CPU per frame, walks.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiService.h"
#include "game/level/AutoPlayer.h"

namespace {

using namespace engine;
/// CPU seconds of the whole process, to the nanosecond (a level runs in tens of milliseconds).
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Marks the UI dirty after its events step every frame, so its layout step walks as it did
/// when it laid everything out every frame.
class ForceWalks final : public Service {
  public:
    explicit ForceWalks(App& app) : app_(app) {}
    void UiEvents() override { app_.Get<ui::UiService>().MarkLayoutDirty(); }

  private:
    App& app_;
};

struct Session {
    std::filesystem::path dataDir;
    std::unique_ptr<App> app;
    ~Session() {
        app.reset();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

std::unique_ptr<Session> Open(const std::string& level) {
    ProcessState::ResetAll();  // each run starts as a fresh process would
    auto s = std::make_unique<Session>();
    s->dataDir =
        std::filesystem::temp_directory_path() / ("crashline-bench-ui-" + std::to_string(std::rand()));
    std::filesystem::create_directories(s->dataDir);
    AppConfig cfg;
    cfg.headless = true;
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    cfg.dataDir = s->dataDir.string();
    if (!level.empty()) {
        cfg.options.level = level;
        cfg.options.autoplay = true;
    }
    s->app = std::make_unique<App>(cfg);
    return s;
}

// ---- one layout step ------------------------------------------------------------------

std::unique_ptr<Session> OpenScreen(bool hud, bool window) {
    auto s = Open(hud ? "Story1" : "");
    if (!SceneManager::LoadSceneNow(hud ? "cece" : "MenuScene")) return nullptr;
    if (hud) {
        // Driving with the HUD up, then the world and the clock stand still.
        while (Time::UnscaledNow() < 13.0 && !s->app->QuitRequested()) s->app->RunFrame();
        Time::SetTimeScale(0.00001f);
        for (auto* driver : GameObject::FindObjectsOfType<Crashline::AutoPlayer>()) driver->SetEnabled(false);
    }
    s->app->Get<RenderService>().KeepOverlay(window);
    s->app->RunFrames(30);
    return s;
}

void BM_LayoutStep(benchmark::State& state, bool hud, bool window, bool forced) {
    auto s = OpenScreen(hud, window);
    if (!s) {
        state.SkipWithError("the scene did not load");
        return;
    }
    auto& ui = s->app->Get<ui::UiService>();
    OverlayBatch& overlay = s->app->Get<RenderService>().Overlay();
    uint64_t walks = ui.LayoutWalks();
    for (auto _ : state) {
        if (forced) ui.MarkLayoutDirty();
        ui.Layout();
        benchmark::DoNotOptimize(overlay.vertices.data());
        overlay.Clear();
    }
    state.counters["walks"] =
        static_cast<double>(ui.LayoutWalks() - walks) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(overlay.vertices.capacity());
}

// ---- a headless level -----------------------------------------------------------------

struct LevelRun {
    double cpuMsPerFrame = 0;
    double frames = 0;
    double walks = 0;
};
std::map<std::string, LevelRun> g_levels;

constexpr const char* kLevel = "Story3";

void BM_HeadlessLevel(benchmark::State& state, const char* name, bool forced) {
    LevelRun best;
    for (auto _ : state) {
        auto s = Open(kLevel);
        auto& ui = s->app->Get<ui::UiService>();
        if (forced) s->app->Get<ForceWalks>();
        double cpu0 = ProcessCpuSeconds();
        if (!SceneManager::LoadSceneNow("cece")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        int frames = 0;
        while (!s->app->QuitRequested() && !Crashline::AutoPlayer::LastResult().done && frames < 60 * 300) {
            s->app->RunFrame();
            ++frames;
        }
        double cpu = ProcessCpuSeconds() - cpu0;
        state.SetIterationTime(cpu);
        LevelRun r{cpu * 1e3 / frames, static_cast<double>(frames), static_cast<double>(ui.LayoutWalks())};
        if (best.frames == 0 || r.cpuMsPerFrame < best.cpuMsPerFrame) best = r;
    }
    g_levels[name] = best;
    state.counters["frames"] = best.frames;
    state.counters["walks"] = best.walks;
    state.counters["cpuMsPerFrame"] = best.cpuMsPerFrame;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LayoutStep, Menu_Window_Forced, false, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutStep, Menu_Window_Unchanged, false, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutStep, Menu_Headless_Forced, false, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutStep, Menu_Headless_Unchanged, false, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutStep, Hud_Window_Forced, true, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutStep, Hud_Window_Unchanged, true, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadlessLevel, Forced, "Forced", true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessLevel, Retained, "Retained", false)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetLevel(std::getenv("CRASHLINE_BENCH_LOG") ? LogLevel::Info : LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* screen : {"Menu_Window", "Menu_Headless", "Hud_Window"})
        reporter.PrintRatio(("BM_LayoutStep/" + std::string(screen) + "_Unchanged").c_str(),
                            ("BM_LayoutStep/" + std::string(screen) + "_Forced").c_str());
    auto forced = g_levels.find("Forced"), retained = g_levels.find("Retained");
    if (forced != g_levels.end() && retained != g_levels.end()) {
        const LevelRun& f = forced->second;
        const LevelRun& r = retained->second;
        std::printf(
            "%s headless, process CPU per frame (least of 5 runs): walk every frame %.2f us (%.0f walks in "
            "%.0f frames), retained %.2f us (%.0f walks in %.0f frames): %.2f us a frame less\n",
            kLevel, f.cpuMsPerFrame * 1e3, f.walks, f.frames, r.cpuMsPerFrame * 1e3, r.walks, r.frames,
            (f.cpuMsPerFrame - r.cpuMsPerFrame) * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}
