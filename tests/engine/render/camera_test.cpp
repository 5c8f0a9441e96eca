/*
 * Checks that a camera's conversions between world, screen, viewport and ray agree with each
 * other, and that tag, depth and active state decide which camera is the main one and in what
 * order cameras draw. Each test starts in a new scene, which MakeCamera fills with posed cameras.
 * The render service must then list those cameras without the tests registering them by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    // The position is set before LookAt because the facing direction runs from the camera's
    // position to the target.
    Camera* MakeCamera(const char* name, Vector3 pos, Vector3 lookAt) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition(pos);
        g->GetTransform()->LookAt(lookAt);
        return g->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ScreenIsPixelsFromBottomLeftWithRightAndUpPositive) {
    Camera* cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(App().Get<RenderService>().ScreenSize(), Vector2(1920, 1080));
    // A point straight ahead lands at the screen centre, 1920 / 2 = 960 and 1080 / 2 = 540, and z
    // carries its distance of 10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-2f);
    Vector3 rightUp = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(rightUp.x, 960);
    EXPECT_GT(rightUp.y, 540);
    // The top edge of a 60 degree view at 10 m is 10 * tan(30 degrees) up.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10 * std::tan(Mathf::Deg2Rad * 30), 10}).y, 1080, 0.5f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);  // behind
}

TEST_F(CameraTest, ProjectionHelpersRoundTrip) {
    struct Case {
        const char* name;
        bool ortho;
        Rect viewport;
    };
    const Case cases[] = {
        {"perspective full screen", false, {0, 0, 1, 1}},
        {"perspective right half", false, {0.5f, 0, 0.5f, 1}},
        {"orthographic", true, {0, 0, 1, 1}},
        {"orthographic inset", true, {0.1f, 0.2f, 0.5f, 0.5f}},
    };
    const Vector3 points[] = {{0, 1, 5}, {3, -2, 20}, {-4, 0.5f, 8}, {10, 6, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.name, {2, 5, -10}, {0, 0, 10});
        cam->orthographic = c.ortho;
        cam->rect = c.viewport;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The tolerance grows with depth, since one pixel of error covers more world space
            // farther away. At z = 20 it is 0.002 * 21 = 0.042.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f * (1 + s.z));
            Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f * (1 + v.z));
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f);
            ExpectNear(cam->ScreenToViewportPoint(s), v, 1e-4f);

            // The ray through the pixel starts on the near plane and passes through the point.
            Ray r = cam->ScreenPointToRay(s);
            EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-4f);
            // The dot product gives the distance along the ray only because the direction was just
            // checked to have unit length.
            float along = Vector3::Dot(p - r.origin, r.direction);
            EXPECT_GT(along, 0);
            EXPECT_LT((r.GetPoint(along) - p).Magnitude(), 2e-3f * (1 + along));
            EXPECT_NEAR(cam->WorldToScreenPoint(r.origin).z, cam->nearClipPlane, 1e-3f);
        }
        // Each case makes its own camera in the same scene, so the finished one is switched off.
        cam->GetGameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCameraAndDrawOrderFollowsDepth) {
    Camera* hud = MakeCamera("hud", {}, {0, 0, 1});
    hud->depth = 5;
    Camera* main = MakeCamera("main", {}, {0, 0, 1});
    main->depth = -1;
    Camera* spare = MakeCamera("spare", {}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), nullptr);
    main->GetGameObject()->SetTag("MainCamera");
    spare->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    // The disabled camera keeps its tag, so this shows that a tag alone is not enough. It is
    // enabled again below because the draw order check expects it first.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), spare);
    main->SetEnabled(true);

    // The depths are -1 for main and 5 for hud; spare keeps its default, which has to fall between
    // them.
    EXPECT_EQ(App().Get<RenderService>().CamerasInOrder(), (std::vector<Camera*>{main, spare, hud}));
    spare->GetGameObject()->SetActive(false);
    EXPECT_EQ(App().Get<RenderService>().CamerasInOrder(), (std::vector<Camera*>{main, hud}));
}

}  // namespace
