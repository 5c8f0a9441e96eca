// The camera rig: fly-over, jump and trigger cameras in a level, the garage orbit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CameraControl.h"
#include "game/level/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CameraRotate.h"
#include "game/vehicle/CameraShowRotate.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::Vector3;

namespace {

// Gives each test a new scene with one car held in place. The tests move that car by setting its
// transform, and the camera components are expected to find it without being handed a reference.
class Cameras : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        car = Spawn("Protos/Car/Hatchback");
        ASSERT_NE(car, nullptr);
        // The car hangs still in the air: no gravity, no fall, so the cameras see a fixed target.
        car->GetComponent<CarController>()->rig->isKinematic = true;
    }
    // Puts a Camera on the object before the T, so the camera is already there when the T is
    // added. The object is active throughout, so a test sets any further fields after the T has
    // been added.
    template <class T>
    T* MakeCamera(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        return go->AddComponent<T>();
    }
    engine::GameObject* car = nullptr;
};

// Checks the cockpit point against the real geometry of each model, since a point that clears one
// body can end up inside another. A car added to the game has to be added to this list by name.
TEST_F(Cameras, TheCockpitViewOfEveryCarSitsOutsideItsBodyAndLooksOverTheBonnet) {
    for (const char* name :
         {"Hatchback", "Sedan", "Sports", "Muscle", "Suv", "Rally", "Buggy", "Pickup", "Concept"}) {
        SCOPED_TRACE(name);
        engine::GameObject* model = Spawn(std::string("Protos/Car/") + name);
        ASSERT_NE(model, nullptr);
        engine::Transform* t = model->GetTransform();
        const Vector3 local = CameraManager::CockpitPoint(*t);
        // CockpitPoint answers in the car's own space while WorldBounds is in world space, so the
        // point is transformed before the two are compared. The local value is kept for the checks
        // on height and on lying ahead of the middle.
        const Vector3 eye = t->TransformPoint(local);
        for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>())
            EXPECT_FALSE(r->WorldBounds().Contains(eye))
                << "the view starts inside " << r->GetGameObject()->Name();
        EXPECT_GT(local.z, 0.0f) << "ahead of the car's middle";
        EXPECT_LT(local.y, 3.0f) << "not floating high above the car";
        // Removed at once, so the models do not pile up in the scene as the loop goes on.
        engine::Object::DestroyImmediate(model);
    }
}

TEST_F(Cameras, FlyOverOfATargetAtTheCarStartsStraightAboveIt) {
    car->GetTransform()->SetPosition({3, 0, 4});
    auto* target = engine::GameObject::Create("Landmark")->GetTransform();
    target->SetPosition({3, 0, 4});
    auto* cam = MakeCamera<StartCamera>("StartCamera");
    // With car and target at the same spot there is no direction from one to the other, so the 30
    // m offset has nothing to follow and only the 10 m of height remains.
    cam->Init(target);
    Vector3 p = cam->GetTransform()->Position();
    EXPECT_NEAR(Vector3::Distance(p, {3, 10, 4}), 0.0f, 1e-4);

    // Elsewhere: 30 m beyond the target on the side away from the car, 10 m up.
    target->SetPosition({3, 0, 14});
    // The car is at z 4 and the target at z 14, so away from the car is +z: 14 + 30 = 44, with y
    // at 10.
    cam->Init(target);
    EXPECT_NEAR(Vector3::Distance(cam->GetTransform()->Position(), {3, 10, 44}), 0.0f, 1e-3);
}

TEST_F(Cameras, FlyOverReturnsToAFollowCameraFacingDueNorth) {
    // A heading just left of north reads 359.x in Euler angles, one just right of it 0.x;
    // the return must still count the two cameras as aligned.
    auto* rig = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    auto* follow = engine::GameObject::Create("Follow")->GetTransform();
    follow->SetPositionAndRotation({0, 3, -6}, engine::Quaternion::Euler(12, 0.02f, 0));
    rig->cameraControl = follow->GetGameObject()->AddComponent<engine::vehicle::CameraControl>();
    rig->cameraControl->SetEnabled(false);  // held where it is, not trailing the car
    auto* cam = MakeCamera<StartCamera>("StartCamera");
    // A yaw of -3 reads as 357 and the follow camera's as 0.02. Subtracted as plain numbers they
    // are 356.98 apart, while the real turn between them is 3.02 degrees, so the comparison has to
    // wrap at 360.
    cam->GetTransform()->SetPositionAndRotation({0, 3.5f, -7}, engine::Quaternion::Euler(12, -3, 0));
    cam->backCar = true;
    // backCarFinish is polled on the way, so the test ends as soon as the return counts as done
    // and fails if that never happens within the limit.
    EXPECT_TRUE(RunUntil([&] { return cam->backCarFinish; }, 1.0f));
}

TEST_F(Cameras, JumpCameraStaysAboveFiveAndIsReplacedOnALongFall) {
    car->GetTransform()->SetPosition({0, 1, 0});
    auto* jc = MakeCamera<JumpCamera>("JumpCamera");
    jc->Init({0, 0, 1});
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    engine::Time::SetTimeScale(1.0f);  // full-speed steps keep the test short
    RunFrames(2);                      // the first physics step lifts a placement under the clamp
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        EXPECT_GE(jc->GetTransform()->Position().y, 5.0f - 1e-4f);
    }
    // targetY is the car height that a fall is measured from. It is read after the camera has
    // settled, and the placements below are relative to it so the test does not depend on the
    // starting height.
    const float firstY = jc->targetY;
    // A drop of 20 m is not yet enough; past 20 the camera takes a new vantage point.
    car->GetTransform()->SetPosition({0, firstY - 19.5f, 0});
    // A few frames pass after each move, so the camera has had its updates before targetY is read.
    RunFrames(3);
    EXPECT_FLOAT_EQ(jc->targetY, firstY);
    // 21 m is past the limit, so the camera moves and targetY becomes the car's present height.
    // That makes it the new reference for the next fall.
    car->GetTransform()->SetPosition({0, firstY - 21.0f, 0});
    RunFrames(3);
    EXPECT_FLOAT_EQ(jc->targetY, firstY - 21.0f);
    // Measured from the new reference this is a drop of 43 - 21 = 22 m, so the camera is replaced
    // a second time.
    car->GetTransform()->SetPosition({0, firstY - 43.0f, 0});
    RunFrames(3);
    EXPECT_FLOAT_EQ(jc->targetY, firstY - 43.0f) << "again on a long fall";
}

TEST_F(Cameras, JumpStartPointIsUsedByTheFirstJumpCameraOnly) {
    auto* point = engine::GameObject::Create("JumpCameraStartPoint");
    // Kept inactive until it has been moved, because activation is when the component publishes
    // its position in the static JumpCamera::cameraPos.
    point->SetActive(false);
    point->GetTransform()->SetPosition({40, 12, 7});
    point->AddComponent<JumpCameraStartPoint>();
    point->SetActive(true);
    auto* first = MakeCamera<JumpCamera>("Jump1");
    first->Init({0, 0, 1});
    EXPECT_NEAR(Vector3::Distance(first->GetTransform()->Position(), {40, 12, 7}), 0.0f, 1e-4);
    // The first Init uses the stored point up and sets it back to zero, the value that stands for
    // no start point waiting. Being static, cameraPos is shared by all jump cameras, so without
    // this reset the second one would start there too.
    EXPECT_TRUE(JumpCamera::cameraPos == Vector3::Zero());
    auto* second = MakeCamera<JumpCamera>("Jump2");
    second->Init({0, 0, 1});
    EXPECT_GT(Vector3::Distance(second->GetTransform()->Position(), {40, 12, 7}), 1.0f);

    // A start point destroyed before it was used leaves nothing behind.
    auto* unused = engine::GameObject::Create("Unused");
    unused->SetActive(false);
    unused->GetTransform()->SetPosition({5, 6, 7});
    unused->AddComponent<JumpCameraStartPoint>();
    unused->SetActive(true);
    EXPECT_FALSE(JumpCamera::cameraPos == Vector3::Zero());
    engine::Object::Destroy(unused);
    // The check comes a frame after Destroy, once the component has gone and cleared the position
    // it had published.
    RunFrames(1);
    EXPECT_TRUE(JumpCamera::cameraPos == Vector3::Zero());
}

TEST_F(Cameras, TriggerCameraSwitchesOnEnterAndOffOnExitOnce) {
    auto* volume = engine::GameObject::Create("SlowMotionZone");
    // The trigger handlers are called by hand below, so the volume needs no collider and no
    // physics step has to bring the car into it.
    auto* manager = volume->AddComponent<JumpCameraManager>();
    auto* camObject = engine::GameObject::Create("ZoneCamera");
    manager->jumpCamera = camObject->AddComponent<engine::Camera>();
    // Whether the camera object is active is also the manager's state: entries count only while it
    // is off, exits only while it is on.
    camObject->SetActive(false);
    // The collider is looked up among the car's children, so the manager has to recognise the car
    // from one of its parts.
    engine::Collider* carBody = car->GetComponentInChildren<engine::Collider>();
    ASSERT_NE(carBody, nullptr);
    auto* stranger = engine::GameObject::Create("Crate")->AddComponent<engine::BoxCollider>();

    manager->OnTriggerEnter(stranger);
    EXPECT_FALSE(camObject->ActiveSelf()) << "only the car switches the camera";
    manager->OnTriggerExit(carBody);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "an inactive camera ignores exits";

    manager->OnTriggerEnter(carBody);
    EXPECT_TRUE(camObject->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_LE(Vector3::Distance(camObject->GetTransform()->Position(), car->GetTransform()->Position()),
              5.0f + 1e-3f);
    // 0.5 is a marker value. If the second entry were acted on, the scale would go back to 0.2 and
    // the next check would show it.
    engine::Time::SetTimeScale(0.5f);
    manager->OnTriggerEnter(carBody);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f) << "an active camera ignores further entries";

    // Exit sets the scale to 1 outright and does not restore what it was before: it stood at 0.5
    // just now.
    manager->OnTriggerExit(carBody);
    EXPECT_FALSE(camObject->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Sets up the orbit camera around a stand left at the origin, which is why the tests measure
// distances from Vector3::Zero(). The object stays inactive until camera and target are assigned,
// so the orbit wakes with both in place.
class Garage : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
        auto* go = engine::GameObject::Create("ShowCamera");
        go->SetActive(false);
        cam = go->AddComponent<engine::Camera>();
        orbit = go->AddComponent<CameraShowRotate>();
        orbit->camera = cam;
        orbit->target = engine::GameObject::Create("Stand")->GetTransform();
        go->SetActive(true);
    }
    engine::Camera* cam = nullptr;
    CameraShowRotate* orbit = nullptr;
};

TEST_F(Garage, FlingIsClampedAndEasesBackToTheIdleDrift) {
    auto& in = engine::Input::Script();
    in.MoveMouse({500, 500}).PressMouse(0);
    // This frame records where the press began. The next move is then measured from (500, 500),
    // giving 1000 to the right and 300 down, both far beyond the limit of 10.
    RunFrames(1);
    in.MoveMouse({1500, 200});  // a fast flick right and down: far past the clamp
    RunFrames(1);
    EXPECT_FLOAT_EQ(orbit->xSpeed, 10.0f);
    EXPECT_FLOAT_EQ(orbit->ySpeed, -10.0f);
    in.ReleaseMouse(0);
    RunFrames(2);  // the release frame still counts the finger
    // Speeds are sampled once the release has taken effect, so the easing below is measured from a
    // known start.
    const float x0 = orbit->xSpeed, y0 = orbit->ySpeed;
    RunSeconds(1.0f);
    EXPECT_NEAR(orbit->xSpeed, x0 - 4.0f, 0.08f) << "4 degrees per frame slower per second";
    // The vertical speed loses 8 per second and stops at zero, hence the min: from -10 it is near
    // -2 after one second. The tolerances of 0.08 and 0.15 are each just over one frame of easing,
    // 4/60 and 8/60.
    EXPECT_NEAR(orbit->ySpeed, std::min(0.0f, y0 + 8.0f), 0.15f);
    // Five seconds in all are more than enough: from 10 down to -0.2 takes about 2.6 s at 4 per
    // second, and from -10 up to 0 takes 1.25 s at 8 per second.
    RunSeconds(4.0f);
    EXPECT_FLOAT_EQ(orbit->xSpeed, -0.2f);
    EXPECT_FLOAT_EQ(orbit->ySpeed, 0.0f);
    EXPECT_GE(orbit->yRotate, 0.0f);
    EXPECT_LE(orbit->yRotate, 90.0f);
    EXPECT_GE(orbit->xRotate, -180.0f);
    EXPECT_LE(orbit->xRotate, 180.0f);
    // The camera sits on the orbit around the stand.
    Vector3 offset{orbit->camLeft, orbit->camHeight, -orbit->distance};
    EXPECT_NEAR(Vector3::Distance(orbit->GetTransform()->Position(), Vector3::Zero()), offset.Magnitude(),
                1e-3);
}

TEST_F(Garage, VerticalAngleStaysBetweenZeroAndNinety) {
    orbit->ySpeed = -10;  // dragging down for a long time tilts up to the top and no further
    for (int i = 0; i < 30; ++i) {
        // The speed is set again before each frame because the idle easing would otherwise wear it
        // down. Thirty frames at 10 degrees cover 300, far more than the whole range, so only the
        // clamp can end the movement at 90.
        orbit->ySpeed = -10;
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(orbit->yRotate, 90.0f);
    for (int i = 0; i < 30; ++i) {
        orbit->ySpeed = 10;
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(orbit->yRotate, 0.0f);
}

TEST_F(Garage, PinchStepsTheFieldOfViewBetweenThirtyAndSixty) {
    auto& in = engine::Input::Script();
    float gap = 100;
    in.Touch(0, {960 - gap, 540}).Touch(1, {960 + gap, 540});
    // The first frame with two fingers only sets the gap that later ones are compared with; the
    // field of view first changes in the loop.
    RunFrames(1);
    // Fifteen steps take the view from 60 to 30, and the other ten press against the limit.
    for (int i = 0; i < 25; ++i) {  // spreading: 60 -> 30 in steps of 2, then held at 30
        gap += 20;
        in.Touch(0, {960 - gap, 540}).Touch(1, {960 + gap, 540});
        RunFrames(1);
        if (i == 0) {
            EXPECT_FLOAT_EQ(cam->fieldOfView, 58.0f);
        }
    }
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30.0f);
    // Again fifteen steps of 2 would do, so the last five check that the view is held at 60.
    for (int i = 0; i < 20; ++i) {  // pinching back: up to 60 and no further
        gap -= 10;
        in.Touch(0, {960 - gap, 540}).Touch(1, {960 + gap, 540});
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

TEST_F(Garage, DesktopViewerMakesItsTargetZoomsWithinLimitsAndTurnsWhenIdle) {
    auto* go = engine::GameObject::Create("Viewer");
    go->SetActive(false);
    go->GetTransform()->SetPosition({0, 2, -10});
    auto* viewer = go->AddComponent<CameraRotate>();
    go->SetActive(true);
    ASSERT_NE(viewer->targetObject.Get(), nullptr);
    EXPECT_EQ(viewer->targetObject->GetGameObject()->Name(), "Cam Target");
    // The viewer looks along +z from (0, 2, -10), so the target it makes for itself lies 5 units
    // ahead of it.
    EXPECT_NEAR(Vector3::Distance(viewer->targetObject->Position(), {0, 2, -5}), 0.0f, 1e-4);

    // Scrolling in hard stops at the near limit, out hard at the far one.
    for (int i = 0; i < 40; ++i) {
        engine::Input::Script().Scroll(10);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(viewer->desiredDistance, viewer->minDistance);
    for (int i = 0; i < 80; ++i) {
        engine::Input::Script().Scroll(-10);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(viewer->desiredDistance, viewer->maxDistance);

    // Left alone for more than a second it starts to turn on its own; holding the button stops that.
    engine::Input::Script().PressMouse(0);
    RunFrames(1);
    engine::Input::Script().ReleaseMouse(0);
    RunFrames(1);
    EXPECT_FLOAT_EQ(viewer->idleSmooth, 0.0f);
    const float before = viewer->xDeg;
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(viewer->xDeg, before) << "not yet: 30 frames of 0.02 s is 0.6 s";
    // The idle count grows by 0.02 a frame, not by real frame time. After 30 + 120 frames it would
    // stand at 3.0, well past the one second needed.
    RunSeconds(2.0f);
    EXPECT_GT(viewer->xDeg, before);
    // The camera stands at currentDistance, the distance in use at the moment; desiredDistance is
    // only what the scrolling asked for.
    EXPECT_NEAR(Vector3::Distance(go->GetTransform()->Position(), viewer->targetObject->Position()),
                viewer->currentDistance, 1e-3);
}

}  // namespace

namespace {

using ShippedCameras = testsupport::AppFixture;

// Plays three complete levels with the automatic player and watches the trigger camera on the way,
// so ramp, trigger box and win condition are checked together.
TEST_F(ShippedCameras, EveryJumpCourseShowsItsFlightInSlowMotionFromTheTriggerCamera) {
    for (const char* level : {"Story3", "Story8", "Story13"}) {
        SCOPED_TRACE(level);
        Restart();
        // Options are cleared after the restart so nothing set for the previous level carries
        // over, and they are filled in before LoadScene so the scene starts with them.
        Options() = {};
        Options().level = level;
        Options().autoplay = true;
        ASSERT_TRUE(LoadScene("cece"));
        auto* slowMo = engine::GameObject::FindObjectOfType<JumpCameraManager>();
        ASSERT_NE(slowMo, nullptr) << "no slow-motion camera at the ramp";
        bool seen = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                engine::Camera* cam = slowMo->jumpCamera.Get();
                // The 0.25 limit tells the two slow motions apart: the trigger camera runs at 0.2,
                // a JumpCamera at 0.3. The result is latched in seen because the flight is over
                // long before the level is.
                if (cam && cam->GetGameObject()->ActiveInHierarchy() && engine::Time::TimeScale() < 0.25f)
                    seen = true;
                return AutoPlayer::LastResult().done;
            },
            300));
        EXPECT_TRUE(seen) << "the car never flew through the camera's box";
        EXPECT_EQ(AutoPlayer::LastResult().outcome, "win");
    }
}

TEST_F(ShippedCameras, AJumpAndWreckLevelsFirstJumpCameraStandsAtItsStartPoint) {
    Options().level = "Story10";
    Options().autoplay = true;
    ASSERT_TRUE(LoadScene("cece"));
    engine::GameObject* point = engine::GameObject::Find("JumpCameraStartPoint");
    ASSERT_NE(point, nullptr);
    engine::Transform* marker = point->GetTransform()->Find("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->GetGameObject()->ActiveSelf()) << "the author's marker hides at the start";
    // The point's position is copied before the wait, so the comparison does not depend on what
    // happens to the point during the jump.
    const Vector3 at = point->GetTransform()->Position();
    ASSERT_TRUE(RunUntil([] { return CameraManager::Instance()->jumpCamera.Get() != nullptr; }, 60));
    // The camera is reached a little after it was placed, so up to 1 unit of movement is allowed.
    EXPECT_LT(Vector3::Distance(CameraManager::Instance()->jumpCamera->GetTransform()->Position(), at), 1.0f);
}

TEST_F(ShippedCameras, TheViewKeySwitchesBetweenTheFollowCameraAndTheCockpit) {
    Options().level = "Story1";
    ASSERT_TRUE(LoadScene("cece"));
    RunFrames(2);
    CameraManager* cm = CameraManager::Instance();
    ASSERT_TRUE(cm && cm->cameraControl);
    engine::Transform* follow = cm->cameraControl->GetTransform();
    for (bool cockpit : {true, false}) {
        engine::Input::Script().PressKey(CameraManager::kViewKey);
        RunFrames(1);
        // The key is released before the next pass, so the second press counts as a new one and
        // switches back.
        engine::Input::Script().ReleaseKey(CameraManager::kViewKey);
        RunFrames(1);
        EXPECT_EQ(cm->FPSCamera, cockpit);
        // One camera serves both views. In the cockpit it hangs under the car and moves with it;
        // outside it returns to the manager, and only then is its follow control enabled, as it
        // would otherwise pull the camera out of the car.
        EXPECT_EQ(follow->Parent(), cockpit ? CarController::Instance()->GetTransform() : cm->GetTransform());
        EXPECT_EQ(cm->cameraControl->Enabled(), !cockpit);
    }
}

}  // namespace
