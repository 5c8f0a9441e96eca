// One 1280 x 720 frame of a 200-object scene with soft shadows, bloom, tone mapping,
// vignette and a few particle systems, drawn offscreen on this machine's GL (Mesa's
// llvmpipe on CI) and waited for; against the same scene on the null backend, which runs
// the same frame loop and the same scene walk (gathering, culling, sorting) and draws nothing.
// Prints milliseconds per frame for both, wall and CPU (every thread), and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/render/NullFrame.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderService.h"

namespace {

using namespace engine;

// Times one fixed scene in three ways: drawn offscreen, walked on the null backend, and with
// BuildFrame called alone. Each benchmark gets its own App and scene from MakeApp and runs three
// warm-up frames before its timed loop. Wall times reach the globals through Reporter, while the
// two whole-frame benchmarks store their CPU times themselves; main combines them after the runs.
// The object count includes the ground, so BuildScene adds 199 shapes to it.
constexpr int kObjects = 200;

void BuildScene() {
    SceneManager::CreateEmptyScene("Bench");
    const char* shapes[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Wedge"};
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>("Standard");
        // Every channel stays within 0 to 1: the last material, i = 7, gets about (0.86, 0.2,
        // 0.45) and glossiness 0.7.
        m->SetColor(Color(0.3f + 0.08f * i, 0.9f - 0.1f * i, 0.4f + 0.05f * (i % 3), 1));
        m->SetFloat("_Glossiness", 0.1f * i);
        mats.push_back(m);
    }
    auto glass = std::make_shared<Material>("Standard");
    ApplyRenderingMode(*glass, RenderingMode::Fade);
    glass->SetColor(Color(0.6f, 0.8f, 1, 0.4f));

    GameObject* ground = GameObject::Create("ground");
    ground->GetTransform()->SetLocalScale({12, 1, 12});
    ground->AddComponent<MeshFilter>()->primitive = "Plane";
    ground->AddComponent<MeshRenderer>()->SetSharedMaterials({mats[0]});

    // Lays out rows of 20, 4 apart in x and 5 apart in z. Object 47 is in column 7, row 2: x =
    // -10, z = 0, yaw 47 * 37 % 360 = 299, a cylinder with material 7. As 37 shares no factor with
    // 360, no two of the 199 objects have the same yaw.
    for (int i = 0; i < kObjects - 1; ++i) {
        GameObject* g = GameObject::Create("obj");
        float x = static_cast<float>(i % 20) * 4 - 38, z = static_cast<float>(i / 20) * 5 - 10;
        g->GetTransform()->SetPosition({x, 0.75f, z});
        g->GetTransform()->SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        g->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        g->AddComponent<MeshFilter>()->primitive = shapes[i % 5];
        // Every tenth object is see-through, 19 in all, so the frame has blended surfaces to
        // handle as well as opaque ones. An index ending in 9 also picks shape 4, so all of these
        // are wedges.
        g->AddComponent<MeshRenderer>()->SetSharedMaterials(
            {i % 10 == 9 ? glass : mats[static_cast<size_t>(i % 8)]});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* fx = GameObject::Create("fx");
        fx->GetTransform()->SetPosition({static_cast<float>(i) * 8 - 12, 1, 5});
        fx->GetTransform()->SetForward({0, 1, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->ApplyPreset(i % 2 ? ParticlePreset::Smoke : ParticlePreset::Sparks);
        // Set after the preset so that this value stands. Looping keeps the effects going however
        // many frames the benchmark chooses to run.
        ps->looping = true;
    }
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform()->SetEulerAngles({45, 30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;

    GameObject* cam = GameObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 14, -30});
    cam->GetTransform()->LookAt(Vector3{0, 0, 10});
    cam->AddComponent<Camera>();
    auto* post = cam->AddComponent<PostProcessLayer>();
    post->bloom = post->toneMapping = post->vignette = true;
}

// The service is fetched from the App, so the App comes first; the settings are in place before
// the scene is built.
std::unique_ptr<App> MakeApp(bool offscreen) {
    AppConfig cfg;
    // Set for the drawn case too; the offscreen flag in the render settings is what separates the
    // two.
    cfg.headless = true;
    // Each frame advances the scene by the same time however long it takes to draw, so a slow
    // backend does not get a different animation.
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    auto app = std::make_unique<App>(cfg);
    RenderSettings s;
    s.width = 1280;
    s.height = 720;
    s.offscreen = offscreen;
    app->Get<RenderService>().Configure(s);
    BuildScene();
    return app;
}

// Milliseconds per frame, 0 until measured. The framework may call a benchmark several times while
// it looks for an iteration count; each call overwrites the CPU figure, so the last one stands.
double g_offscreenMs = 0, g_headlessMs = 0, g_buildMs = 0, g_offscreenCpuMs = 0, g_headlessCpuMs = 0;

void BM_OffscreenFrame(benchmark::State& state) {
    auto app = MakeApp(true);
    RenderService& rs = app->Get<RenderService>();
    if (rs.EnsureBackend() != RenderBackendKind::Offscreen) {
        state.SkipWithError("offscreen GL unavailable (EGL surfaceless)");
        return;
    }
    // CRASHLINE_BENCH_SHOT=file.png keeps a picture of the measured frame.
    if (const char* shot = std::getenv("CRASHLINE_BENCH_SHOT")) rs.RequestScreenshot(shot);
    app->RunFrames(3);  // uploads and first-use compiles stay out of the figure
    // Waits for the warm-up drawing, so that none of it is charged to the first timed frame or to
    // the CPU count started below.
    rs.Finish();
    double cpu0 = benchrender::ProcessCpuSeconds();
    for (auto _ : state) {
        app->RunFrame();
        // Inside the loop on purpose: without the wait, an iteration could end before its frame is
        // drawn.
        rs.Finish();
    }
    // Sums all threads, so it can exceed the wall time: 1.2 s of CPU over 60 frames is 20 ms per
    // frame, even if each took only 5 ms to appear.
    g_offscreenCpuMs =
        (benchrender::ProcessCpuSeconds() - cpu0) / static_cast<double>(state.iterations()) * 1e3;
    // Taken from the last frame, not averaged.
    state.counters["drawCalls"] = rs.Stats().drawCalls;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto app = MakeApp(false);
    // Makes the null backend gather, cull and sort as a drawn frame does, so the ratio compares
    // like with like. BM_FrameBuild leaves it off because it calls BuildFrame itself.
    app->Get<RenderService>().WalkOnNull(true);
    app->RunFrames(3);
    double cpu0 = benchrender::ProcessCpuSeconds();
    for (auto _ : state) app->RunFrame();
    g_headlessCpuMs =
        (benchrender::ProcessCpuSeconds() - cpu0) / static_cast<double>(state.iterations()) * 1e3;
}

// The CPU half of a drawn frame: gathering, culling and sorting what the cameras see.
void BM_FrameBuild(benchmark::State& state) {
    auto app = MakeApp(false);
    app->RunFrames(3);
    RenderService& rs = app->Get<RenderService>();
    // No frame runs inside this loop, so the scene stands still and every pass builds from the
    // same state. The size passed in repeats the one set in MakeApp.
    for (auto _ : state) {
        FrameData f = BuildFrame(rs.CamerasInOrder(), rs.Renderers(), rs.Lights(), rs.Particles(),
                                 rs.Environment(), rs.Settings(), rs.Overlay(), 1280, 720);
        // Keeps the compiler from dropping the build as unused work.
        benchmark::DoNotOptimize(f.views.data());
    }
}

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A skipped benchmark, such as the drawn one without offscreen GL, reports no
            // iterations; passing over it avoids a division by zero and leaves its figure at 0.
            if (r.iterations == 0) continue;
            double ms = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e3;
            // Searches for part of the name because the full one can carry a suffix, as MinTime
            // adds to the offscreen benchmark.
            if (r.benchmark_name().find("Offscreen") != std::string::npos) g_offscreenMs = ms;
            if (r.benchmark_name().find("Headless") != std::string::npos) g_headlessMs = ms;
            if (r.benchmark_name().find("FrameBuild") != std::string::npos) g_buildMs = ms;
        }
    }
};

}  // namespace

// A longer minimum time than the default gives the slow drawn frames more samples to average.
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio falls back to 0.0 when its baseline was not measured, for instance when a filter
    // left it out.
    std::printf(
        "1280x720 frame, %d objects, shadows + post: offscreen %.3f ms (%.3f ms CPU, all threads), null "
        "backend "
        "with the same walk %.3f ms (%.3f ms CPU), ratio %.1f (CPU %.1f)\n",
        kObjects, g_offscreenMs, g_offscreenCpuMs, g_headlessMs, g_headlessCpuMs,
        g_headlessMs > 0 ? g_offscreenMs / g_headlessMs : 0.0,
        g_headlessCpuMs > 0 ? g_offscreenCpuMs / g_headlessCpuMs : 0.0);
    // Comes from a separate run of BuildFrame, not from a timer inside the frames above.
    std::printf("of which gathering, culling and sorting on the CPU: %.3f ms\n", g_buildMs);
    benchmark::Shutdown();
    return 0;
}
