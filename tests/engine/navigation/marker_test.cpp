// Navigation markers: placement over the object, clamped to the edge, and the layer switch.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationMarkerLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

using Markers = testsupport::AppFixture;

// Feeds Place screen points whose z is the depth in front of the camera, with 48 pixels of padding
// on a 1920 x 1080 screen. Markers must therefore stay within x 48 to 1872 and y 48 to 1032, with
// y growing upwards. The angle is in degrees, anticlockwise from +X.
TEST_F(Markers, PlacementStaysOnScreenAndPointsAtTheObject) {
    struct Case {
        const char* label;
        Vector3 screenPoint;
        bool onScreen;
        Vector2 position;
        float angle;
    };
    const Vector2 screen{1920, 1080};
    // The corner case has an offset of {2000, 1000} from the centre {960, 540}. The padded half
    // size is {912, 492}, so the tighter scale is 912 / 2000 = 0.456, which gives {912, 456} and
    // the position {1872, 996}. A negative depth mirrors the offset first: {100, 0} becomes {-100,
    // 0} and ends on the left edge.
    const Case cases[] = {
        {"visible: over the object", {500, 300, 10}, true, {500, 300}, -90},
        {"off the right edge", {3000, 540, 10}, false, {1872, 540}, 0},
        {"above the top", {960, 2000, 10}, false, {960, 1032}, 90},
        {"inside but within the padding", {1900, 540, 10}, false, {1872, 540}, 0},
        {"behind the camera on the right shows on the left", {1060, 540, -5}, false, {48, 540}, 180},
        {"straight behind points down", {960, 540, -5}, false, {960, 48}, -90},
        {"off a corner: clamped along the line from the centre",
         {2960, 1540, 10},
         false,
         {1872, 996},
         26.565f},
    };
    for (const Case& c : cases) {
        MarkerPlacement p = NavigationMarker::Place(c.screenPoint, screen, 48);
        EXPECT_EQ(p.onScreen, c.onScreen) << c.label;
        EXPECT_NEAR(p.position.x, c.position.x, 0.01f) << c.label;
        EXPECT_NEAR(p.position.y, c.position.y, 0.01f) << c.label;
        // Taking the wrapped difference lets -180 match 180.
        EXPECT_NEAR(Mathf::DeltaAngle(p.angle, c.angle), 0, 0.01f) << c.label;
        EXPECT_GE(p.position.x, 48 - 0.01f);
        EXPECT_LE(p.position.y, 1032 + 0.01f);
    }
}

TEST_F(Markers, TheLayerDrawsMarkersSeenFromTheMainCameraAndCanHideThemAll) {
    NewScene();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* gate = GameObject::Create("Gate");
    gate->GetTransform()->SetPosition({0, 0, 20});
    auto* marker = gate->AddComponent<NavigationMarker>();
    GameObject* behind = GameObject::Create("Ghost");
    behind->GetTransform()->SetPosition({5, 0, -20});
    auto* back = behind->AddComponent<NavigationMarker>();

    auto& layer = NavigationMarkerLayer::Instance();
    MarkerPlacement p;
    ASSERT_TRUE(layer.Placement(*marker, p));
    EXPECT_TRUE(p.onScreen);
    EXPECT_NEAR(p.position.x, 960, 0.5f);
    ASSERT_TRUE(layer.Placement(*back, p));
    EXPECT_FALSE(p.onScreen);
    EXPECT_GT(p.position.x, 960);  // behind and to the right: the pointer is on the right

    App().Get<RenderService>().KeepOverlay(true);
    auto& overlay = App().Get<RenderService>().Overlay();
    overlay.Clear();
    layer.Layout();
    EXPECT_EQ(overlay.indices.size(), 12u);
    // Layout is checked on an emptied overlay, so indices from the previous pass can't pass for
    // newly drawn ones.
    overlay.Clear();
    layer.SetVisible(false);
    layer.Layout();
    EXPECT_TRUE(overlay.Empty());
    layer.SetVisible(true);
    // The overlay is still empty from the hidden pass, so the 6 indices, half of the earlier 12,
    // belong to the gate's marker alone.
    behind->SetActive(false);
    layer.Layout();
    EXPECT_EQ(overlay.indices.size(), 6u);
}
