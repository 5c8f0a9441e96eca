// 3,000 CJK glyphs into the UI's glyph atlas (render, pack, copy into the atlas texture)
// against a bare FreeType loop that loads and renders the same glyphs and does nothing
// with them. The ratio is what the atlas adds on top of rasterising (we aim at 1.1 or less).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>

#include "engine/ui/Font.h"

namespace {

constexpr int kGlyphs = 3000;
constexpr int kPixelSize = 32;
constexpr char32_t kFirst = 0x4E00;  // the start of the common CJK block

double g_atlasNs = 0, g_bareNs = 0;

void BM_AtlasGlyphs(benchmark::State& state) {
    const auto file = engine::ui::Font::FindDefault();
    for (auto _ : state) {
        state.PauseTiming();
        auto font =
            file ? engine::ui::Font::Load(file->path, file->faceIndex) : nullptr;  // a fresh atlas each round
        if (!font) {
            state.SkipWithError("font not found");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < kGlyphs; ++i)
            benchmark::DoNotOptimize(font->Glyph(kFirst + i, kPixelSize).advance);
        state.PauseTiming();
        font.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void BM_BareFreeType(benchmark::State& state) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    const auto file = engine::ui::Font::FindDefault();
    if (!file || FT_Init_FreeType(&lib) || FT_New_Face(lib, file->path.c_str(), file->faceIndex, &face)) {
        state.SkipWithError("font not found");
        return;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    for (auto _ : state) {
        for (int i = 0; i < kGlyphs; ++i) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, kFirst + i), FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // CPU time: a shared machine stretches wall time, not the CPU time of this thread.
            double ns = r.cpu_accumulated_time / static_cast<double>(r.iterations) * 1e9 / kGlyphs;
            if (r.benchmark_name().find("Atlas") != std::string::npos) g_atlasNs = ns;
            if (r.benchmark_name().find("Bare") != std::string::npos) g_bareNs = ns;
        }
    }
};

}  // namespace

BENCHMARK(BM_AtlasGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFreeType)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_bareNs > 0 && g_atlasNs > 0)
        std::printf("glyph atlas: %.0f ns per glyph, bare FreeType: %.0f ns per glyph, ratio %.2f\n",
                    g_atlasNs, g_bareNs, g_atlasNs / g_bareNs);
    return 0;
}
