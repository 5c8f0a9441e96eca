// The frame loop with 10,000 updating components: nanoseconds per component per frame,
// against a bare loop of one virtual call per object over a plain array (the floor; a
// frame calls FixedUpdate, Update and LateUpdate, so about 3x the floor is the target).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kComponents = 10000;

// Does the same addition as Bare, so the two cases differ in how the call reaches Update, not in
// its work.
class Spinner : public engine::Behaviour {
public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

struct Bare {
    virtual ~Bare() = default;
    virtual void Update() { angle += 0.5f; }
    float angle = 0;
};

// Filled by Reporter and read by main after the runs; a case that did not run leaves its value at
// 0.
double g_engineNs = 0, g_bareNs = 0;

void BM_FrameLoop(benchmark::State& state) {
    engine::AppConfig cfg;
    cfg.fixedFrameDelta = 1.0f / 60.0f;
    engine::App app(cfg);
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    // Kept out of the timed loop so first-frame work does not count as the cost of a steady frame.
    app.RunFrame();  // Start
    for (auto _ : state) app.RunFrame();
    // One item is one component in one frame, the same unit as in the bare loop.
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Bare>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<Bare>());
    for (auto _ : state) {
        for (auto& b : items) b->Update();
        // Makes the compiler treat the written angles as observed, so it cannot drop or merge the
        // additions of successive rounds.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The accumulated time is in seconds over all iterations. With 2000 frames in 0.2 s, a
            // frame takes 100,000 ns, which is 10 ns for each of the 10,000 components.
            double ns = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9 / kComponents;
            // Matches parts of the benchmark function names, so renaming a function means changing
            // the text here.
            if (r.benchmark_name().find("FrameLoop") != std::string::npos) g_engineNs = ns;
            if (r.benchmark_name().find("Bare") != std::string::npos) g_bareNs = ns;
        }
    }
};

}  // namespace

BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("frame loop: %.2f ns per component per frame; bare virtual loop: %.2f ns; ratio %.2f\n", g_engineNs,
                g_bareNs, g_bareNs > 0 ? g_engineNs / g_bareNs : 0.0);
    benchmark::Shutdown();
    return 0;
}
