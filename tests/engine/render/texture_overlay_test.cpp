/*
 * Checks pixel data before it reaches the screen: in-memory textures and their change counter,
 * sprites read from a PNG with a JSON sidecar, and the overlay's grouping of quads and triangles
 * into draw commands. The sprite tests write their files into a temporary content directory first
 * and then load them by name or path. Where bad input should produce a warning, a log capture is
 * opened before the call that is expected to log it.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/Resources.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// Four bytes per pixel in RGBA order with no row padding, so a 4 x 4 image gives 64 bytes.
std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return px;
}

TEST(Texture, EditsBumpTheVersionAndStayInsideTheImage) {
    auto t = Texture::FromRGBA(4, 4, Solid(4, 4, 0, 0, 0));
    uint64_t v0 = t->Version();
    auto red = Solid(3, 3, 255, 0, 0);
    // The region covers x and y from 2 to 4 but the image ends at 3, so just its 2 x 2 overlap may
    // be written.
    t->UpdateRegion(2, 2, 3, 3, red.data());  // hangs over the top-right corner
    EXPECT_GT(t->Version(), v0);
    EXPECT_EQ(t->GetPixel(3, 3), Color(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(2, 2), Color(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(1, 1), Color(0, 0, 0, 1));
    EXPECT_EQ(t->Pixels().size(), 64u);

    uint64_t v1 = t->Version();
    t->UpdateRegion(10, 10, 3, 3, red.data());  // entirely outside: nothing changes
    // Setting the value already held must not count as an edit either, so v1 has to survive both
    // calls.
    t->SetFilter(t->Filter());
    EXPECT_EQ(t->Version(), v1);
    t->SetFilter(FilterMode::Point);
    EXPECT_GT(t->Version(), v1);

    Log::Capture capture;
    // Three bytes are given where 2 x 2 x 4 = 16 are needed; pixel (1, 1) lies past them and must
    // read as clear.
    auto shortData = Texture::FromRGBA(2, 2, {1, 2, 3});
    EXPECT_EQ(shortData->Pixels().size(), 16u);
    EXPECT_EQ(shortData->GetPixel(1, 1), Color::Clear());
    EXPECT_TRUE(capture.Contains("padding", LogLevel::Warning));
    EXPECT_FALSE(Texture::LoadPNG("/nonexistent/none.png"));
    EXPECT_TRUE(capture.Contains("cannot read image", LogLevel::Warning));
}

class SpriteFiles : public testsupport::AppFixture {
  protected:
    // Makes the temporary directory the content root, which is why the tests load "Sprites/..."
    // names without an extension.
    void Configure(AppConfig& c) override {
        c.contentDir = content_.Str();
        std::filesystem::create_directories(content_.Path() / "Sprites");
    }
    // A 2 x 2 PNG whose top row is red and bottom row blue.
    void WritePng(const std::string& name) {
        std::vector<uint8_t> px = Solid(2, 1, 255, 0, 0);
        auto blue = Solid(2, 1, 0, 0, 255);
        px.insert(px.end(), blue.begin(), blue.end());
        auto path = (content_.Path() / "Sprites" / (name + ".png")).string();
        // The last argument is the row stride: 2 pixels of 4 bytes. A failed ASSERT here leaves
        // this helper but not the calling test.
        ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, px.data(), 8));
    }
    void WriteJson(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads the sprite.
        std::ofstream(content_.Path() / "Sprites" / (name + ".json")) << text;
    }
    testsupport::TempDir content_;
};

TEST_F(SpriteFiles, LoadsPngBottomRowFirstWithItsSidecarSettings) {
    WritePng("cup_3");
    WriteJson("cup_3", R"({"border": [1, 0, 1, 0], "pivot": [0.5, 0], "pixelsPerUnit": 50})");
    auto s = Resources::Load<Sprite>("Sprites/cup_3");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->texture);
    // y counts from the bottom: blue was written as the PNG's second row and must come back as row
    // 0.
    EXPECT_EQ(s->texture->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(s->texture->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(s->rect, Rect(0, 0, 2, 2));
    EXPECT_EQ(s->UvRect(), Rect(0, 0, 1, 1));
    EXPECT_TRUE(s->HasBorder());
    EXPECT_EQ(s->pivot, Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 50);
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/cup_3"), s);  // cached
}

TEST_F(SpriteFiles, ABadSidecarKeepsDefaultsAndAMissingImageLoadsNothing) {
    WritePng("star");
    // Each entry is wrong in its own way: a string for four numbers, one number for two, and a
    // negative scale. Each must fall back to its default without failing the load.
    WriteJson("star", R"({"border": "wide", "pivot": [2], "pixelsPerUnit": -4})");
    Log::Capture capture;
    auto s = Resources::Load<Sprite>("Sprites/star");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->HasBorder());
    EXPECT_EQ(s->pivot, Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100);
    EXPECT_TRUE(capture.Contains("border", LogLevel::Warning));
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/missing"));
}

TEST_F(SpriteFiles, AnImageWhoseBodyIsDamagedKeepsItsSizeAndDrawsTransparent) {
    WritePng("torn");
    auto path = content_.Path() / "Sprites" / "torn.png";
    // A PNG has an 8-byte signature and a 25-byte header chunk, 33 bytes in all, so 40 cuts into
    // the start of the next chunk.
    std::filesystem::resize_file(path, 40);  // the header and size survive, the pixels do not
    Log::Capture capture;
    auto t = Texture::LoadPNG(path.string());
    ASSERT_TRUE(t) << "the size is read from the header; the pixels only when first used";
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    // Must be checked before GetPixel below, the first use of the pixels and so the point where
    // decoding fails and warns.
    EXPECT_FALSE(capture.Contains("cannot decode", LogLevel::Warning));
    EXPECT_EQ(t->GetPixel(1, 1), Color::Clear());
    EXPECT_EQ(t->Pixels().size(), 16u);
    EXPECT_TRUE(capture.Contains("cannot decode", LogLevel::Warning));
}

TEST(OverlayBatch, BatchesByStateAndDrawsBySortOrderThenSubmission) {
    OverlayBatch b;
    auto atlas = Texture::FromRGBA(1, 1, Solid(1, 1, 9, 9, 9));
    Rect uv(0, 0, 1, 1);
    b.AddQuad({0, 0, 10, 10}, uv, Color::White(), atlas);
    b.AddQuad({10, 0, 10, 10}, uv, Color::White(), atlas);  // joins the first command
    b.AddQuad({0, 0, 5, 5}, uv, Color::Red(), nullptr, Rect(0, 0, 4, 4));
    b.AddQuad({0, 0, 5, 5}, uv, Color::Red(), nullptr, Rect(0, 0, 8, 8));  // another clip: its own
    b.AddQuad({0, 0, 5, 5}, uv, Color::Blue(), nullptr, std::nullopt, -1);
    // Five quads make four commands: the first two share one with 2 x 6 = 12 indices, while each
    // quad still adds its own 4 vertices, 20 in all.
    ASSERT_EQ(b.commands.size(), 4u);
    EXPECT_EQ(b.commands[0].indexCount, 12u);
    EXPECT_EQ(b.vertices.size(), 20u);
    EXPECT_EQ(b.indices[6], 4u);  // second quad's indices point at its own vertices

    auto order = b.DrawOrder();
    ASSERT_EQ(order.size(), 4u);
    // The quad submitted last has the lowest sort order and comes first; the other three tie and
    // keep their submission order. The entries point into b.commands, so they are compared before
    // Clear().
    EXPECT_EQ(order[0]->sortOrder, -1);
    EXPECT_EQ(order[1], &b.commands[0]);
    EXPECT_EQ(order[2], &b.commands[1]);
    EXPECT_EQ(order[3], &b.commands[2]);

    b.Clear();
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.vertices.empty());
}

TEST(OverlayBatch, TrianglesPointingOutsideTheirVerticesAreDropped) {
    OverlayBatch b;
    OverlayVertex v[3] = {
        {{0, 0}, {0, 0}, Color::White()}, {{1, 0}, {1, 0}, Color::White()}, {{0, 1}, {0, 1}, Color::White()}};
    const uint32_t bad[] = {0, 1, 7};
    b.AddTriangles(v, bad);
    // When no triangle survives, the vertices must not be added either.
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.vertices.empty());
    // With three vertices the highest valid index is 2, so the 3 in the second triangle is just
    // out of range.
    const uint32_t mixed[] = {0, 1, 2, 2, 1, 3, 0, 2};  // one good, one bad, two left over
    b.AddTriangles(v, mixed);
    ASSERT_EQ(b.commands.size(), 1u);
    EXPECT_EQ(b.commands[0].indexCount, 3u);
}

}  // namespace
