#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderService.h"
#include "tests/engine/render/ReferenceImage.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// The small lit scene of content/Tests/Render/ShadowedBoxes: a grey ground plane, two boxes
// and a sphere, a low sun from the front-left throwing soft shadows back and to the right,
// seen from above the front. Loading it also proves every render component reads from files.
struct SmallScene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* root = nullptr;

    explicit SmallScene(GameObject* spawned) : root(spawned) {
        if (!root) return;
        camera = root->GetComponentInChildren<Camera>();
        sun = root->GetComponentInChildren<Light>();
    }
};

#define SPAWN_SCENE(var)                                                    \
    SmallScene var(Spawn("Tests/Render/ShadowedBoxes"));                    \
    ASSERT_TRUE(var.root) << "template Tests/Render/ShadowedBoxes missing"; \
    ASSERT_TRUE(var.camera);                                                \
    ASSERT_TRUE(var.sun)

int Luma(const std::vector<uint8_t>& px, int w, int x, int yFromTop) {
    int h = static_cast<int>(px.size() / 4) / w;
    x = std::clamp(x, 0, w - 1);
    yFromTop = std::clamp(yFromTop, 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * w + x) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

class NullBackendTest : public testsupport::AppFixture {};

TEST_F(NullBackendTest, HeadlessRunsDrawNothingAndNeverStartGl) {
    ::unsetenv("CRASHLINE_RENDER");
    NewScene();
    SPAWN_SCENE(scene);
    int glBefore = GlBackendsCreated();
    RenderService& rs = App().Get<RenderService>();
    rs.Overlay().AddQuad({0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    RunFrames(3);
    EXPECT_EQ(rs.Backend(), RenderBackendKind::Null);
    EXPECT_EQ(GlBackendsCreated(), glBefore);
    EXPECT_EQ(rs.Stats().drawCalls, 0);
    EXPECT_EQ(rs.Stats().framesDrawn, 0);
    EXPECT_TRUE(rs.ReadPixels().empty());
    EXPECT_TRUE(rs.Overlay().Empty());  // still cleared each frame, so the UI never piles up
    EXPECT_EQ(rs.ScreenSize(), Vector2(1920, 1080));

    RenderSettings s;
    s.width = 800;
    s.height = 600;
    rs.Configure(s);
    EXPECT_EQ(rs.ScreenSize(), Vector2(800, 600));
    EXPECT_NEAR(scene.camera->Aspect(), 800.0f / 600.0f, 1e-5f);
}

constexpr int kWidth = 320, kHeight = 180;

class OffscreenTest : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        RenderSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.offscreen = true;
        s.shadowMapSize = 1024;
        s.shadowDistance = 30;
        App().Get<RenderService>().Configure(s);
    }
    // Skips (never fails) where this machine cannot give an offscreen GL context.
    bool StartOrSkip() {
        Log::Capture quiet;
        if (App().Get<RenderService>().EnsureBackend() != RenderBackendKind::Offscreen) {
            std::string why = "no offscreen GL context";
            for (auto& l : quiet.Lines())
                if (l.module == "render") why = l.text;
            skipReason_ = "EGL surfaceless rendering unavailable: " + why;
            return false;
        }
        return true;
    }
    std::vector<uint8_t> Frame() {
        RunFrames(1);
        return App().Get<RenderService>().ReadPixels();
    }
    std::string skipReason_;
};

#define START_OR_SKIP() \
    if (!StartOrSkip()) GTEST_SKIP() << skipReason_

TEST_F(OffscreenTest, ScreenshotOfShadowedBoxesMatchesTheReference) {
    START_OR_SKIP();
    SPAWN_SCENE(scene);
    testsupport::TempDir dir;
    std::string shot = (dir.Path() / "shot.png").string();
    App().Get<RenderService>().RequestScreenshot(shot);
    RunFrames(1);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(App().Get<RenderService>().ScreenshotPending());

    int w = 0, h = 0, n = 0;
    stbi_uc* got = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(got);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    std::vector<uint8_t> pixels(got, got + w * h * 4);
    stbi_image_free(got);

    rendertest::ExpectMatchesReference(pixels, w, h, "shadowed_boxes.png");
}

// Where the shadow of the red box falls on the ground, and a patch of open ground.
struct Probe {
    int shadowX, shadowY, litX, litY;
};

Probe FindProbes(Camera* cam, Light* sun) {
    // The red box's top-centre projected along the light onto the ground.
    Vector3 top{-2.5f, 1.5f, 1};
    Vector3 d = sun->Direction();
    Vector3 onGround = top + d * (-top.y / d.y);
    Vector3 s = cam->WorldToScreenPoint(onGround - d * 0.0f);
    Vector3 l = cam->WorldToScreenPoint({-3.5f, 0, -3.5f});
    return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y), static_cast<int>(l.x),
            kHeight - 1 - static_cast<int>(l.y)};
}

TEST_F(OffscreenTest, ShadowTypeChangesAtRunTime) {
    START_OR_SKIP();
    SPAWN_SCENE(scene);
    Probe p = FindProbes(scene.camera, scene.sun);
    ASSERT_GE(p.shadowX, 0);
    ASSERT_LT(p.shadowX, kWidth);
    ASSERT_GE(p.shadowY, 0);
    ASSERT_LT(p.shadowY, kHeight);

    auto soft = Frame();
    int litSoft = Luma(soft, kWidth, p.litX, p.litY), shadowSoft = Luma(soft, kWidth, p.shadowX, p.shadowY);
    EXPECT_LT(shadowSoft, litSoft - 40) << "the box's shadow is missing";

    scene.sun->shadows = LightShadows::None;
    auto none = Frame();
    EXPECT_NEAR(Luma(none, kWidth, p.shadowX, p.shadowY), Luma(none, kWidth, p.litX, p.litY), 12);

    scene.sun->shadows = LightShadows::Hard;
    auto hard = Frame();
    EXPECT_LT(Luma(hard, kWidth, p.shadowX, p.shadowY), litSoft - 40);
    EXPECT_GT(App().Get<RenderService>().Stats().shadowCasters, 0);

    // Soft shadows blend their edge; hard ones step from shadow to light. Count the
    // in-between values along a row crossing the shadow.
    auto midTones = [&](const std::vector<uint8_t>& px) {
        int lo = Luma(px, kWidth, p.shadowX, p.shadowY) + 8, hi = Luma(px, kWidth, p.litX, p.litY) - 8,
            count = 0;
        for (int x = 0; x < kWidth; ++x) {
            int v = Luma(px, kWidth, x, p.shadowY);
            if (v > lo && v < hi) ++count;
        }
        return count;
    };
    EXPECT_GT(midTones(soft), midTones(hard));
}

TEST_F(OffscreenTest, PostProcessingLayerSwitchesWithItsEnabledFlag) {
    START_OR_SKIP();
    SPAWN_SCENE(scene);
    auto* layer = scene.camera->GetGameObject()->AddComponent<PostProcessLayer>();
    layer->vignetteIntensity = 0.8f;
    layer->bloom = false;
    layer->toneMapping = false;
    auto on = Frame();
    layer->SetEnabled(false);
    auto off = Frame();
    // The vignette darkens the corners and leaves the centre.
    EXPECT_LT(Luma(on, kWidth, 2, 2), Luma(off, kWidth, 2, 2) - 15);
    EXPECT_NEAR(Luma(on, kWidth, kWidth / 2, kHeight / 2), Luma(off, kWidth, kWidth / 2, kHeight / 2), 3);
}

// Bloom spreads what is brighter than white into its surroundings, some pixels off its edge,
// and leaves the dark far away alone.
TEST_F(OffscreenTest, BloomSpreadsABrightPatchIntoItsSurroundings) {
    START_OR_SKIP();
    GameObject* camObj = GameObject::Create("camera");
    Camera* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.05f, 0.05f, 0.05f);
    GameObject* patch = GameObject::Create("patch");
    patch->GetTransform()->SetPosition({0, 0, 5});
    patch->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    patch->AddComponent<MeshFilter>()->primitive = "Cube";
    auto mat = std::make_shared<Material>("Unlit");
    mat->SetColor(Color(4, 4, 4, 1));
    patch->AddComponent<MeshRenderer>()->SetSharedMaterials({mat});
    auto* layer = camObj->AddComponent<PostProcessLayer>();
    layer->vignette = false;
    layer->toneMapping = false;
    auto probe = [&](const std::vector<uint8_t>& px, Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Luma(px, kWidth, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    auto bloomed = Frame();
    layer->bloom = false;
    auto plain = Frame();
    // About ten pixels right of the patch's edge, and far off in the corner's direction.
    EXPECT_GT(probe(bloomed, {0.6f, 0, 5}), probe(plain, {0.6f, 0, 5}) + 8);
    EXPECT_NEAR(probe(bloomed, {2.3f, 1.2f, 5}), probe(plain, {2.3f, 1.2f, 5}), 2);
    EXPECT_EQ(probe(bloomed, {0, 0, 5}), probe(plain, {0, 0, 5}));  // white stays white
}

TEST_F(OffscreenTest, BlendModesCamerasAndOverlayComposeInOrder) {
    START_OR_SKIP();
    // Black background; a half-transparent white quad over a red one, seen head on.
    GameObject* camObj = GameObject::Create("camera");
    camObj->GetTransform()->SetPosition({0, 0, -5});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto unlit = [](Color c, RenderingMode mode) {
        auto m = std::make_shared<Material>("Unlit");
        m->SetColor(c);
        ApplyRenderingMode(*m, mode);
        return m;
    };
    auto quad = [&](const char* name, float z, Vector3 scale, std::shared_ptr<Material> m) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition({0, 0, z});
        g->GetTransform()->SetLocalScale(scale);
        g->AddComponent<MeshFilter>()->primitive = "Quad";
        g->AddComponent<MeshRenderer>()->SetSharedMaterials({m});
        return g;
    };
    // Submitted nearest first: only sorting makes the glass blend over the red.
    quad("glass", 0, {2, 2, 1}, unlit(Color(1, 1, 1, 0.5f), RenderingMode::Fade));
    quad("red", 1, {4, 4, 1}, unlit(Color(1, 0, 0, 1), RenderingMode::Opaque));
    auto px = Frame();
    const uint8_t* c = &px[(static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
    EXPECT_NEAR(c[0], 255, 3);
    EXPECT_NEAR(c[1], 128, 4);
    EXPECT_NEAR(c[2], 128, 4);

    // A second camera of higher depth clears only depth in the left quarter and sees green.
    GameObject* cam2Obj = GameObject::Create("inset");
    cam2Obj->GetTransform()->SetPosition({100, 0, -5});
    Camera* inset = cam2Obj->AddComponent<Camera>();
    inset->depth = 1;
    inset->clearFlags = CameraClearFlags::SolidColor;
    inset->backgroundColor = Color::Green();
    inset->rect = Rect(0, 0, 0.25f, 1);
    // And the overlay goes on top of every camera, in pixels from the bottom-left.
    App().Get<RenderService>().Overlay().AddQuad({kWidth - 20.0f, 0, 20, 20}, {0, 0, 1, 1}, Color::Blue());
    px = Frame();
    auto at = [&](int x, int yFromBottom) {
        return &px[(static_cast<size_t>(kHeight - 1 - yFromBottom) * kWidth + x) * 4];
    };
    EXPECT_EQ(at(10, 90)[1], 255);
    EXPECT_EQ(at(10, 90)[0], 0);
    EXPECT_EQ(at(kWidth - 5, 5)[2], 255);
    EXPECT_EQ(at(kWidth - 5, 5)[0], 0);
    EXPECT_NEAR(at(kWidth / 2, kHeight / 2)[1], 128, 4);
    EXPECT_TRUE(App().Get<RenderService>().Overlay().Empty());
}

}  // namespace

namespace {

TEST_F(OffscreenTest, PointLightsFogAndShadowReceivingShadeTheGround) {
    START_OR_SKIP();
    // A dark ground seen from straight above, with no sun.
    GameObject* camObj = GameObject::Create("camera");
    camObj->GetTransform()->SetPosition({0, 20, 0});
    camObj->GetTransform()->SetEulerAngles({90, 0, 0});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    RenderService& rs = App().Get<RenderService>();
    rs.Environment().ambientLight = Color(0.1f, 0.1f, 0.1f);
    GameObject* ground = GameObject::Create("ground");
    ground->GetTransform()->SetLocalScale({4, 1, 4});
    ground->AddComponent<MeshFilter>()->primitive = "Plane";
    auto mat = std::make_shared<Material>();
    ground->AddComponent<MeshRenderer>()->SetSharedMaterials({mat});

    auto luma = [&](const std::vector<uint8_t>& px, Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "probe off screen";
        return Luma(px, kWidth, std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    };
    auto dark = Frame();

    // A red point light of 6 m range at 1 m over (-8, 0, 0): bright and red below it, unlit
    // beyond its range.
    GameObject* bulbObj = GameObject::Create("bulb");
    bulbObj->GetTransform()->SetPosition({-8, 1, 0});
    Light* bulb = bulbObj->AddComponent<Light>();
    bulb->type = LightType::Point;
    bulb->color = Color(1, 0.2f, 0.2f);
    bulb->intensity = 2;
    bulb->range = 6;
    auto lit = Frame();
    EXPECT_GT(luma(lit, {-8, 0, 0}), luma(dark, {-8, 0, 0}) + 60);
    EXPECT_NEAR(luma(lit, {8, 0, 0}), luma(dark, {8, 0, 0}), 3);
    bulbObj->SetActive(false);

    // Dense fog turns the ground into the fog colour.
    rs.Environment().fog = true;
    rs.Environment().fogColor = Color(0, 1, 0);
    rs.Environment().fogDensity = 0.5f;
    auto fogged = Frame();
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    const uint8_t* p = &fogged[(static_cast<size_t>(kHeight - 1 - static_cast<int>(s.y)) * kWidth +
                                static_cast<size_t>(s.x)) *
                               4];
    EXPECT_GT(p[1], 240);
    EXPECT_LT(p[0], 20);
    rs.Environment().fog = false;

    // A sun straight down and a box above the ground: its shadow shows only on a receiver.
    GameObject* sunObj = GameObject::Create("sun");
    sunObj->GetTransform()->SetEulerAngles({90, 0, 0});
    sunObj->AddComponent<Light>()->shadows = LightShadows::Hard;
    GameObject* roof = GameObject::Create("roof");
    roof->GetTransform()->SetPosition({0, 5, 0});
    roof->GetTransform()->SetLocalScale({4, 0.2f, 4});
    roof->AddComponent<MeshFilter>()->primitive = "Cube";
    auto* roofRenderer = roof->AddComponent<MeshRenderer>();
    roofRenderer->SetSharedMaterials({mat});
    roofRenderer->shadowCastingMode = ShadowCastingMode::ShadowsOnly;  // casts, but is not drawn
    auto shadowed = Frame();
    EXPECT_LT(luma(shadowed, {0, 0, 0}), luma(shadowed, {12, 0, 6}) - 60);
    ground->GetComponent<MeshRenderer>()->receiveShadows = false;
    auto unreceived = Frame();
    EXPECT_NEAR(luma(unreceived, {0, 0, 0}), luma(unreceived, {12, 0, 6}), 6);
    ground->GetComponent<MeshRenderer>()->receiveShadows = true;

    // A cut-out roof whose texture is see-through on its -x half shades only the +x half.
    auto cutout = std::make_shared<Material>();
    ApplyRenderingMode(*cutout, RenderingMode::Cutout);
    auto halfClear = Texture::FromRGBA(2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
    halfClear->SetFilter(FilterMode::Point);
    halfClear->SetWrap(TextureWrapMode::Clamp);
    cutout->SetMainTexture(halfClear);
    roofRenderer->SetSharedMaterials({cutout});
    auto cut = Frame();
    EXPECT_GT(luma(cut, {-1, 0, 0}), luma(cut, {1, 0, 0}) + 60);
    EXPECT_NEAR(luma(cut, {-1, 0, 0}), luma(cut, {12, 0, 6}), 6);
}

}  // namespace
