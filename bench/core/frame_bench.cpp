// The frame loop with 10,000 updating components: nanoseconds per component per frame,
// against a bare loop of one virtual call per object over a plain array, through a type
// compiled in another unit (BareUpdater.cpp), so the call is real. A frame runs the
// FixedUpdate, Update and LateUpdate passes (FixedUpdate on 5 frames of 6 at 60 frames a
// second and 50 steps), so about 3x the floor is the goal: one bare call a pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/core/BareUpdater.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kComponents = 10000;

class Spinner : public engine::Behaviour {
  public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

// Every per-frame hook overridden: the loop runs all three passes over it.
class FullSpinner : public engine::Behaviour {
  public:
    void FixedUpdate() override { angle += 0.25f; }
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle += 0.125f; }
    float angle = 0;
};

double g_engineNs = 0, g_allHooksNs = 0, g_bareNs = 0;

template <class T>
void BM_FrameLoop(benchmark::State& state) {
    engine::AppConfig cfg;
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    engine::App app(cfg);
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("spinner")->AddComponent<T>();
    app.RunFrame();  // Start
    for (auto _ : state) app.RunFrame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<benchcore::BareUpdater>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(benchcore::MakeBareUpdater());
    for (auto _ : state) {
        for (auto& b : items) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // CPU time: the machine is shared, and a loaded one stretches wall time, not CPU time.
        for (const Run& r : runs) {
            double ns = r.cpu_accumulated_time / static_cast<double>(r.iterations) * 1e9 / kComponents;
            const std::string name = r.benchmark_name();
            if (name.find("FullSpinner") != std::string::npos)
                g_allHooksNs = ns;
            else if (name.find("FrameLoop") != std::string::npos)
                g_engineNs = ns;
            if (name.find("Bare") != std::string::npos) g_bareNs = ns;
        }
    }
};

}  // namespace

BENCHMARK(BM_FrameLoop<Spinner>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoop<FullSpinner>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double bare = g_bareNs > 0 ? g_bareNs : 1;
    std::printf("bare virtual loop: %.2f ns a call\n", g_bareNs);
    std::printf("frame loop, Update only: %.2f ns per component per frame; ratio %.2f\n", g_engineNs,
                g_engineNs / bare);
    std::printf(
        "frame loop, FixedUpdate + Update + LateUpdate: %.2f ns per component per frame; ratio %.2f (goal <= "
        "3)\n",
        g_allHooksNs, g_allHooksNs / bare);
    benchmark::Shutdown();
    return 0;
}
