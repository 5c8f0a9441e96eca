// The real game scene: the first level driven by the automatic driver, stopped at a fixed
// moment (the car on the course, the driving HUD on top) and drawn offscreen at 1280 x 720 on
// this machine's GL (Mesa's llvmpipe on CI), each frame waited for. The baseline is the same
// frames on the null backend, which runs the same frame loop and the same scene walk (the HUD's
// overlay, gathering, culling, sorting) and draws nothing. Wall and CPU time (every thread). Cases: shadows
// and post-processing on (what a capable device gets), and both off (the low tier). Prints
// milliseconds per frame, the ratio to the baseline, the CPU time of all threads per frame and
// (with CRASHLINE_BENCH_PASSES set) the CPU time of each pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/render/NullFrame.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderService.h"
#include "game/level/AutoPlayer.h"
#include "game/profile/PlayerDataManager.h"

namespace {

using namespace engine;

constexpr const char* kLevel = "Story1";
constexpr double kMoment = 13.0;  // seconds after the level starts: driving, HUD up

struct Scene {
    std::filesystem::path dataDir;
    std::unique_ptr<App> app;
    ~Scene() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

// Shadows and post-processing through the settings page's switches, which the scene's lights
// and cameras follow every frame; a camera without a post-processing layer gets one.
void ApplySwitches(bool shadows, bool post) {
    Crashline::PlayerDataManager::SetShadowOpen(shadows);
    Crashline::PlayerDataManager::SetCameraEffectOpen(post);
    for (Camera* c : GameObject::FindObjectsOfType<Camera>())
        if (post && !c->GetComponent<PostProcessLayer>())
            c->GetGameObject()->AddComponent<PostProcessLayer>();
}

std::unique_ptr<Scene> MakeScene(bool offscreen, bool shadows, bool post) {
    auto s = std::make_unique<Scene>();
    s->dataDir = std::filesystem::temp_directory_path() /
                 ("crashline-bench-" + std::to_string(std::rand()) + std::to_string(offscreen));
    std::filesystem::create_directories(s->dataDir);
    AppConfig cfg;
    cfg.headless = true;
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    cfg.dataDir = s->dataDir.string();
    cfg.options.level = kLevel;
    cfg.options.autoplay = true;
    s->app = std::make_unique<App>(cfg);
    RenderSettings rs;
    rs.width = 1280;
    rs.height = 720;
    rs.timePasses = std::getenv("CRASHLINE_BENCH_PASSES") != nullptr;
    s->app->Get<RenderService>().Configure(rs);
    if (!SceneManager::LoadSceneNow("cece")) return nullptr;
    // Up to the moment on the null backend's pace: physics and the driver only.
    while (Time::UnscaledNow() < kMoment && !s->app->QuitRequested()) s->app->RunFrame();
    // The world stands still from here (the game's own pause does the same), so every measured
    // frame draws the same picture; the HUD keeps running on unscaled time.
    Time::SetTimeScale(0.00001f);
    // The driver would end the run on its own clock of real frames; the picture is set now.
    for (auto* driver : GameObject::FindObjectsOfType<Crashline::AutoPlayer>()) driver->SetEnabled(false);
    ApplySwitches(shadows, post);
    // GL starts only now, so the run up to the moment is not drawn.
    rs.offscreen = offscreen;
    s->app->Get<RenderService>().Configure(rs);
    s->app->Get<RenderService>().WalkOnNull(!offscreen);
    s->app->RunFrames(3);  // uploads and first-use compiles stay out of the figure
    s->app->Get<RenderService>().Finish();
    return s;
}

std::map<std::string, double> g_ms, g_cpuMs;

// CPU seconds of every thread: the software rasteriser's work wherever it ran, which a busy
// machine stretches in wall time but not in sum.
using benchrender::ProcessCpuSeconds;
std::map<std::string, RenderStats> g_stats;

void BM_GameFrame(benchmark::State& state, const char* name, bool offscreen, bool shadows, bool post) {
    auto scene = MakeScene(offscreen, shadows, post);
    if (!scene) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    RenderService& rs = scene->app->Get<RenderService>();
    if (offscreen && rs.Backend() != RenderBackendKind::Offscreen) {
        state.SkipWithError("offscreen GL unavailable (EGL surfaceless)");
        return;
    }
    // CRASHLINE_BENCH_SHOT=dir keeps a picture of each measured frame.
    if (const char* dir = std::getenv("CRASHLINE_BENCH_SHOT"); dir && offscreen)
        rs.RequestScreenshot(std::string(dir) + "/" + name + ".png");
    scene->app->RunFrame();
    rs.Finish();
    RenderStats sum;
    double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        scene->app->RunFrame();
        rs.Finish();
        const RenderStats& f = rs.Stats();
        sum.shadowMs += f.shadowMs;
        sum.sceneMs += f.sceneMs;
        sum.postMs += f.postMs;
        sum.overlayMs += f.overlayMs;
    }
    RenderStats last = rs.Stats();
    double n = static_cast<double>(state.iterations());
    g_cpuMs[std::string("BM_GameFrame/") + name] = (ProcessCpuSeconds() - cpu0) / n * 1e3;
    last.shadowMs = sum.shadowMs / n;
    last.sceneMs = sum.sceneMs / n;
    last.postMs = sum.postMs / n;
    last.overlayMs = sum.overlayMs / n;
    g_stats[std::string("BM_GameFrame/") + name] = last;
    state.counters["drawCalls"] = last.drawCalls;
    state.counters["overlayDraws"] = last.overlayCommands;
    state.counters["shadowCasters"] = last.shadowCasters;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["shadowTriangles"] = static_cast<double>(last.shadowTriangles);
}

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                g_ms[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e3;
    }
};

}  // namespace

BENCHMARK_CAPTURE(BM_GameFrame, Offscreen_ShadowsPost, "Offscreen_ShadowsPost", true, true, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_GameFrame, Offscreen_Shadows, "Offscreen_Shadows", true, true, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_GameFrame, Offscreen_Post, "Offscreen_Post", true, false, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_GameFrame, Offscreen_Plain, "Offscreen_Plain", true, false, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_GameFrame, Null_ShadowsPost, "Null_ShadowsPost", false, true, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    Log::SetLevel(std::getenv("CRASHLINE_BENCH_LOG") ? LogLevel::Info : LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double base = 0, baseCpu = 0;
    for (auto& [name, ms] : g_ms)
        if (name.find("Null_") != std::string::npos) {
            base = ms;
            baseCpu = g_cpuMs[name.substr(0, name.find("/min_time"))];
        }
    std::printf(
        "\n%s at %.0f s, 1280x720, ms per frame (baseline: the null backend with the same walk, %.3f ms, "
        "%.3f ms CPU)\n",
        kLevel, kMoment, base, baseCpu);
    std::printf("%-24s %9s %7s %11s %9s %6s %8s %8s %8s %8s\n", "case", "ms", "ratio", "cpu ms", "cpu ratio",
                "draws", "shadow", "scene", "post", "overlay");
    for (auto& [name, ms] : g_ms) {
        if (name.find("Null_") != std::string::npos) continue;
        std::string key = name.substr(0, name.find("/min_time"));
        const RenderStats& s = g_stats[key];
        std::printf("%-24s %9.3f %7.1f %11.3f %9.1f %6d", key.substr(key.find('/') + 1).c_str(), ms,
                    base > 0 ? ms / base : 0.0, g_cpuMs[key], baseCpu > 0 ? g_cpuMs[key] / baseCpu : 0.0,
                    s.drawCalls);
        if (s.shadowMs + s.sceneMs + s.postMs + s.overlayMs > 0)
            std::printf(" %8.3f %8.3f %8.3f %8.3f", s.shadowMs, s.sceneMs, s.postMs, s.overlayMs);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
