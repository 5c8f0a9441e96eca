/*
 * Tests how registered renderers become a sorted list of draw items, and how the shadow light and
 * shadow map size are chosen. Box puts cube renderers into the scene, Mode gives them materials,
 * and Order collects the items as seen from the origin and reduces them to object names. Boxes sit
 * on the z axis, so the size of z is also the distance used for sorting. Order passes on a layer
 * mask and an optional view-projection matrix, which lets a test switch culling on separately.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class DrawListTest : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    MeshRenderer* Box(const std::string& name, Vector3 pos, std::shared_ptr<Material> mat, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition(pos);
        g->SetLayer(layer);
        g->AddComponent<MeshFilter>()->primitive = "Cube";
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetSharedMaterials({mat});
        return r;
    }
    // Every call makes a new material, so changing one box's queue cannot affect another box. The
    // mode also sets the render queue that sorting relies on.
    static std::shared_ptr<Material> Mode(RenderingMode mode) {
        auto m = std::make_shared<Material>();
        ApplyRenderingMode(*m, mode);
        return m;
    }
    // The default mask has all 32 layer bits set, and a null matrix turns frustum culling off, so
    // a plain Order() tests sorting alone.
    std::vector<std::string> Order(uint32_t mask = 0xFFFFFFFFu, const Matrix4x4* vp = nullptr) {
        std::vector<std::string> names;
        for (const DrawItem& it :
             CollectDrawItems(App().Get<RenderService>().Renderers(), mask, Vector3::Zero(), vp))
            names.push_back(it.renderer->GetGameObject()->Name());
        return names;
    }
};

TEST_F(DrawListTest, OpaqueAndCutoutBeforeTransparentAndTransparentBackToFront) {
    // Submitted in an order that gets every rule wrong if sorting is missing.
    Box("glassNear", {0, 0, 3}, Mode(RenderingMode::Fade));
    Box("wallFar", {0, 0, 30}, Mode(RenderingMode::Opaque));
    Box("glassFar", {0, 0, 20}, Mode(RenderingMode::Transparent));
    Box("fence", {0, 0, 2}, Mode(RenderingMode::Cutout));
    Box("wallNear", {0, 0, 5}, Mode(RenderingMode::Opaque));
    Box("glassMid", {0, 0, 10}, Mode(RenderingMode::Fade));

    // Opaque items come first, near to far (5, 30). The fence follows although it is nearest at 2,
    // because cutout has a later queue. The blended items come last, far to near (20, 10, 3), with
    // Fade and Transparent mixed in one sequence.
    EXPECT_EQ(Order(), (std::vector<std::string>{"wallNear", "wallFar", "fence", "glassFar", "glassMid",
                                                 "glassNear"}));
}

TEST_F(DrawListTest, RenderQueueBeatsDistanceAndEqualKeysKeepSubmissionOrder) {
    auto late = Mode(RenderingMode::Fade);
    late->SetRenderQueue(3100);
    Box("lateNear", {0, 0, 1}, late);
    Box("fadeFar", {0, 0, 50}, Mode(RenderingMode::Fade));
    // These two share queue and distance, so nothing but the order of submission can separate
    // them. An unstable sort could swap them.
    Box("a", {0, 0, 7}, Mode(RenderingMode::Opaque));
    Box("b", {0, 0, 7}, Mode(RenderingMode::Opaque));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "fadeFar", "lateNear"}));
}

TEST_F(DrawListTest, SkipsWhatACameraMustNotDraw) {
    Box("shown", {0, 0, 5}, Mode(RenderingMode::Opaque));
    Box("otherLayer", {0, 0, 5}, Mode(RenderingMode::Opaque), 5);
    Box("disabled", {0, 0, 5}, Mode(RenderingMode::Opaque))->SetEnabled(false);
    Box("inactive", {0, 0, 5}, Mode(RenderingMode::Opaque))->GetGameObject()->SetActive(false);
    Box("shadowOnly", {0, 0, 5}, Mode(RenderingMode::Opaque))->shadowCastingMode =
        ShadowCastingMode::ShadowsOnly;
    Box("behind", {0, 0, -20}, Mode(RenderingMode::Opaque));
    auto* noMesh = Box("noMesh", {0, 0, 5}, Mode(RenderingMode::Opaque));
    noMesh->GetComponent<MeshFilter>()->primitive = "";

    // The camera keeps its default pose at the origin facing +z, so boxes at z = 5 are in view and
    // the one at z = -20 is outside the frustum.
    GameObject* camObj = GameObject::Create("cam");
    Camera* cam = camObj->AddComponent<Camera>();
    Matrix4x4 vp = cam->ViewProjectionMatrix();
    // The mask has every bit set except bit 5, which removes otherLayer and leaves the layer 0
    // boxes to the other rules.
    EXPECT_EQ(Order(~(1u << 5), &vp), (std::vector<std::string>{"shown"}));
    // Without a frustum the one behind is kept, and the layer mask alone decides the rest.
    EXPECT_EQ(Order(1u << 5), (std::vector<std::string>{"otherLayer"}));
}

TEST_F(DrawListTest, RendererWithoutMaterialDrawsTheDefaultAndExtraSubmeshesReuseTheLast) {
    GameObject* g = GameObject::Create("multi");
    auto mesh = Mesh::Box();
    // Each pair is a first index and an index count. Two ranges mean that one renderer must
    // produce two draw items.
    mesh->subMeshes = {{0, 18}, {18, 18}};
    g->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    auto items = CollectDrawItems(App().Get<RenderService>().Renderers(), ~0u, {}, nullptr);
    ASSERT_EQ(items.size(), 2u);
    // Addresses are compared, so the default has to be one shared object and not an equal copy.
    EXPECT_EQ(items[0].material, &DefaultMaterial());

    auto red = std::make_shared<Material>();
    red->SetColor(Color::Red());
    // One material now serves two submeshes. Index 1 is past the end of the list, so the second
    // item must reuse the last entry.
    r->SetSharedMaterials({red});
    items = CollectDrawItems(App().Get<RenderService>().Renderers(), ~0u, {}, nullptr);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].material, red.get());
    EXPECT_EQ(items[1].material, red.get());

    // The renderer's own copy is what gets drawn once made; the asset stays untouched.
    r->GetMaterial(0)->SetColor(Color::Blue());
    // Items hold a pointer to the material chosen when they were collected, so the list has to be
    // built again to pick up the renderer's copy.
    items = CollectDrawItems(App().Get<RenderService>().Renderers(), ~0u, {}, nullptr);
    EXPECT_EQ(items[0].material->GetColor(), Color::Blue());
    EXPECT_EQ(red->GetColor(), Color::Red());
}

TEST_F(DrawListTest, ShadowLightIsTheStrongestDirectionalLightWithShadowsAndFollowsRuntimeChanges) {
    auto light = [](const char* name, LightType type, float intensity, LightShadows shadows) {
        auto* l = GameObject::Create(name)->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->shadows = shadows;
        return l;
    };
    Light* weak = light("weak", LightType::Directional, 0.5f, LightShadows::Hard);
    Light* sun = light("sun", LightType::Directional, 1.2f, LightShadows::Soft);
    light("bulb", LightType::Point, 5.0f, LightShadows::Hard);
    light("fill", LightType::Directional, 3.0f, LightShadows::None);
    const auto& lights = App().Get<RenderService>().Lights();

    // The bulb is brighter at 5.0 but not directional, and the fill at 3.0 casts no shadows. That
    // leaves sun at 1.2 against weak at 0.5.
    EXPECT_EQ(ShadowLight(lights), sun);
    sun->shadows = LightShadows::None;
    EXPECT_EQ(ShadowLight(lights), weak);
    // With both directional casters out, the result is null even though the bulb still has hard
    // shadows, so callers must handle having no shadow light.
    weak->SetEnabled(false);
    EXPECT_EQ(ShadowLight(lights), nullptr);
    sun->shadows = LightShadows::Hard;
    EXPECT_EQ(ShadowLight(lights), sun);
}

// The longer side is rounded to the nearest power of two, raised to at least 1024, then capped by
// the configured size. For 1920 the neighbours are 1024 and 2048, and 2048 is closer (128 against
// 896). For 320 the result 256 is raised to 1024. The cap is applied last, so a configured 512
// wins over the floor.
TEST(ShadowMapSize, FollowsThePictureWithinItsLimits) {
    struct Case {
        int w, h, configured, expected;
    } cases[] = {
        {320, 180, 1024, 1024},                             // small pictures keep the floor
        {1280, 720, 2048, 1024},                            // 720p: the nearest power of two of 1280
        {1216, 684, 2048, 1024},                            // the window chosen on a 1366 x 768 screen
        {1920, 1080, 2048, 2048},                           // 1080p
        {3840, 2160, 2048, 2048},                           // never above the configured size
        {3840, 2160, 8192, 4096}, {720, 1280, 2048, 1024},  // portrait: the longer side counts
        {1280, 720, 512, 512},                              // a configured size below the floor is kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMapSizeFor(c.w, c.h, c.configured), c.expected)
            << c.w << "x" << c.h << " max " << c.configured;
}

}  // namespace
