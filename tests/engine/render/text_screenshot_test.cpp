/*
 * Renders a small shadowed scene with two lines of UI text offscreen, saves it as a PNG and
 * compares it with a reference picture. Control runs in a strict order: configure the renderer,
 * make sure the offscreen backend exists, build the scene and canvas, request the screenshot, then
 * run frames so that it gets written. A direct count of white pixels comes before the comparison,
 * so missing text is reported as such.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/ReferenceImage.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

class TextScreenshotTest : public testsupport::AppFixture {
  protected:
    ui::Text* AddText(GameObject* canvas, const char* text, Vector2 pos, Vector2 size, int fontSize,
                      Color color) {
        auto* go = GameObject::Create(text);
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // Passing false keeps the local placement instead of preserving the world position, so the
        // text is laid out relative to the canvas.
        go->GetTransform()->SetParent(canvas->GetTransform(), false);
        auto* t = go->AddComponent<ui::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = ui::TextAnchor::MiddleCenter;
        t->color = color;
        return t;
    }
};

// Lit, shadowed 3D objects under crisp Chinese and English text, drawn offscreen, against a
// committed picture. Skips where no offscreen GL context can be made.
TEST_F(TextScreenshotTest, ShadowedSceneWithChineseAndEnglishTextMatchesTheReference) {
    NewScene();
    RenderSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.offscreen = true;
    s.shadowMapSize = 1024;
    s.shadowDistance = 30;
    RenderService& rs = App().Get<RenderService>();
    // The settings have to be in place before EnsureBackend, which creates the backend they ask
    // for.
    rs.Configure(s);
    {
        Log::Capture quiet;
        if (rs.EnsureBackend() != RenderBackendKind::Offscreen)
            GTEST_SKIP() << "EGL surfaceless rendering unavailable";
    }
    ASSERT_TRUE(Spawn("Tests/Render/ShadowedBoxes"));

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::CanvasScaler>();
    // A y of 380 is more than half the picture height of 360, so these are canvas units that
    // CanvasScaler fits to the picture, not pixels.
    AddText(canvas, "撞车之王", {0, 380}, {1600, 200}, 120, Color::White());
    AddText(canvas, "Crash King 第3关 · 00:42.500", {0, -420}, {1800, 140}, 72, Color(1, 0.85f, 0.2f, 1));

    testsupport::TempDir dir;
    std::string shot = (dir.Path() / "text.png").string();
    rs.RequestScreenshot(shot);
    // The request is carried out while frames run, so the file can be read only after this call.
    RunFrames(2);

    int w = 0, h = 0, n = 0;
    // The final 4 makes the loader return RGBA whatever the file holds; n receives the file's own
    // channel count and is not used for indexing.
    stbi_uc* got = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(got) << "no screenshot written";
    // The pixels are copied so the loader's buffer can be freed before the ASSERT lines, which may
    // leave the test early.
    std::vector<uint8_t> px(got, got + w * h * 4);
    stbi_image_free(got);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    // The title band holds white glyph pixels over the sky: the text is really there.
    int white = 0;
    // Rows start at the top, so this scans the upper sixth of the picture.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++white;
        }
    EXPECT_GT(white, 300) << "title text missing";

    rendertest::ExpectMatchesReference(px, w, h, "text_over_scene.png");
}

}  // namespace
