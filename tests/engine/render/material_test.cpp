/*
 * Verifies how materials store their properties, how a rendering mode turns into blend state, and
 * how material files are read. The mode table drives ApplyRenderingMode and is then compared both
 * with the stored properties and with the PipelineState derived from them. The file tests write
 * JSON into a temporary content folder and load it through Resources, with log captures to confirm
 * that bad input is reported.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/serial/Resources.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// One expected result per rendering mode. The two queue values differ for Opaque alone, where the
// stored -1 resolves to 2000 when drawn.
struct ModeRow {
    RenderingMode mode;
    int src, dst, zWrite;
    bool alphaTest, alphaBlend, premultiply;
    int rawQueue;    // as stored (-1 = the shader's own)
    int drawnQueue;  // what the renderer sorts by
    bool blends;
};

// The rendering-mode table: blend codes 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
const ModeRow kModes[] = {
    {RenderingMode::Opaque, 1, 0, 1, false, false, false, -1, 2000, false},
    {RenderingMode::Cutout, 1, 0, 1, true, false, false, 2450, 2450, false},
    {RenderingMode::Fade, 5, 10, 0, false, true, false, 3000, 3000, true},
    {RenderingMode::Transparent, 1, 10, 0, false, false, true, 3000, 3000, true},
};

// The two loops cover all 16 transitions between modes, including a mode onto itself. Going from
// Transparent to Opaque, for example, must clear the premultiply keyword, turn depth writing back
// on and return the queue to -1.
TEST(RenderingMode, EachModeSetsExactlyItsRowWhateverTheMaterialWasBefore) {
    for (const ModeRow& row : kModes)
        for (const ModeRow& before : kModes) {
            SCOPED_TRACE(std::string(RenderingModeName(before.mode)) + " -> " + RenderingModeName(row.mode));
            Material m;
            ApplyRenderingMode(m, before.mode);
            ApplyRenderingMode(m, row.mode);
            EXPECT_EQ(m.GetInt("_SrcBlend"), row.src);
            EXPECT_EQ(m.GetInt("_DstBlend"), row.dst);
            EXPECT_EQ(m.GetInt("_ZWrite"), row.zWrite);
            EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), row.alphaTest);
            EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), row.alphaBlend);
            EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), row.premultiply);
            EXPECT_EQ(m.RawRenderQueue(), row.rawQueue);
            EXPECT_EQ(m.RenderQueue(), row.drawnQueue);
            // The three flags add up to 0 or 1. Comparing the total also catches a leftover
            // keyword that the checks above do not name.
            EXPECT_EQ(m.Keywords().size(),
                      static_cast<size_t>(row.alphaTest + row.alphaBlend + row.premultiply));

            // What the renderer does with it follows from the properties alone.
            PipelineState s = PipelineStateFor(m);
            EXPECT_EQ(s.blend, row.blends);
            EXPECT_EQ(static_cast<int>(s.src), row.src);
            EXPECT_EQ(static_cast<int>(s.dst), row.dst);
            EXPECT_EQ(s.zWrite, row.zWrite == 1);
            EXPECT_EQ(s.alphaTest, row.alphaTest);
            EXPECT_EQ(s.premultiply, row.premultiply);
            // 2500 is the dividing line: Cutout at 2450 still counts as opaque, while Fade and
            // Transparent at 3000 do not.
            EXPECT_EQ(s.Transparent(), row.drawnQueue > 2500);
        }
}

TEST(Material, PropertiesByNameIntsAndFloatsShareStorageAndCopiesAreIndependent) {
    Material m;
    EXPECT_EQ(m.GetColor(), Color::White());
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    // Written as an int and read back as a float, then the other way round, to show that one name
    // has one stored value whichever type is used.
    m.SetInt("_ZWrite", 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZWrite"), 0.0f);
    m.SetFloat("_SrcBlend", 5.0f);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    EXPECT_FALSE(m.HasProperty("_Nope"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Nope"), 0.0f);

    m.EnableKeyword("_ALPHABLEND_ON");
    // Enabling the same keyword twice must leave one entry, otherwise a single disable would not
    // be enough to remove it.
    m.EnableKeyword("_ALPHABLEND_ON");
    EXPECT_EQ(m.Keywords().size(), 1u);
    auto copy = m.Clone();
    copy->DisableKeyword("_ALPHABLEND_ON");
    copy->SetColor(Color::Red());
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.GetColor(), Color::White());

    // The negative value is stored as -1, which means the shader's own queue, so the material
    // sorts as ordinary geometry.
    m.SetRenderQueue(-7);
    EXPECT_EQ(m.RawRenderQueue(), -1);
    EXPECT_EQ(m.RenderQueue(), RenderQueue::Geometry);
}

TEST(Material, UnknownBlendCodesFallBackToOpaqueFactorsInsteadOfUndefinedState) {
    Material m;
    // Neither 42 nor -3 is a known blend code. The fallback factors One and Zero give source * 1 +
    // destination * 0, which is plain overwriting, so blending stays off.
    m.SetInt("_SrcBlend", 42);
    m.SetInt("_DstBlend", -3);
    PipelineState s = PipelineStateFor(m);
    EXPECT_EQ(s.src, BlendFactor::One);
    EXPECT_EQ(s.dst, BlendFactor::Zero);
    EXPECT_FALSE(s.blend);
}

class MaterialFiles : public testsupport::AppFixture {
  protected:
    // The Materials folder has to be created here because Write opens a file stream, and a stream
    // does not create missing directories.
    void Configure(AppConfig& c) override {
        c.contentDir = content_.Str();
        std::filesystem::create_directories(content_.Path() / "Materials");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a test loads it.
        std::ofstream(content_.Path() / "Materials" / (name + ".json")) << text;
    }
    // As a fixture member the directory exists before SetUp runs and lasts until after TearDown.
    testsupport::TempDir content_;
};

TEST_F(MaterialFiles, LoadsFieldsAndKeepsDefaultsForBadMembers) {
    Write("glass", R"({"shader": "Standard", "renderingMode": "Fade", "color": [0.2, 0.4, 0.6, 0.5],
                       "floats": {"_Glossiness": 0.9}, "colors": {"_EmissionColor": "#FF0000"}})");
    // Each member is valid JSON of the wrong type, so the file parses and the fallback has to
    // happen member by member.
    Write("bad",
          R"({"shader": 7, "color": "green", "renderQueue": "late", "floats": {"_Glossiness": "shiny"}})");
    Write("broken", "{ not json");

    auto glass = Resources::Load<Material>("Materials/glass");
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(glass->RenderQueue(), 3000);
    EXPECT_TRUE(glass->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FLOAT_EQ(glass->GetFloat("_Glossiness"), 0.9f);
    // The hex string has no alpha digits, and alpha then reads as 1.
    EXPECT_EQ(glass->GetColor("_EmissionColor"), Color(1, 0, 0, 1));

    // Capturing starts after the good file has loaded, so the warnings found below come from the
    // two bad ones.
    Log::Capture capture;
    auto bad = Resources::Load<Material>("Materials/bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Shader(), "Standard");
    EXPECT_EQ(bad->GetColor(), Color::White());
    EXPECT_EQ(bad->RawRenderQueue(), -1);
    EXPECT_FLOAT_EQ(bad->GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(capture.Contains("renderQueue", LogLevel::Warning));

    // Text that cannot be parsed gives no material at all, unlike the previous file, which still
    // loads with defaults.
    EXPECT_FALSE(Resources::Load<Material>("Materials/broken"));
    EXPECT_TRUE(capture.Contains("not a JSON object", LogLevel::Warning));
}

}  // namespace
