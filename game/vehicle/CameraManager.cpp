/*
 * Holds the level's cameras and the calls that switch between them. CameraManager places the start
 * camera or creates a jump or target camera, and each of these then moves itself in FixedUpdate;
 * its own Update chooses between the follow and the cockpit view. The cameras share the time
 * scale, which the jump cameras lower, and JumpCamera::cameraPos, through which a start point
 * hands over one position.
 */
#include "game/vehicle/CameraManager.h"

#include <cmath>

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

using engine::Quaternion;
using engine::Vector3;

engine::Vector3 JumpCamera::cameraPos;
// The position is static and outlives any one scene object, so a reset to zero, meaning no start
// point, is registered for it.
static engine::ProcessStateHook g_reset([] { JumpCamera::cameraPos = {}; });

ENGINE_COMPONENT(StartCamera) {
    t.Field("target", &StartCamera::target);
}
ENGINE_COMPONENT(TargetCamera) {
    t.Field("target", &TargetCamera::target)
        .Field("followSpeed", &TargetCamera::followSpeed)
        .Field("roundDis", &TargetCamera::roundDis);
}
ENGINE_COMPONENT(JumpCamera) {}
ENGINE_COMPONENT(JumpCameraStartPoint) {}
ENGINE_COMPONENT(JumpCameraManager) {
    t.Field("jumpCamera", &JumpCameraManager::jumpCamera);
}
ENGINE_COMPONENT(TPSCarCamera) {
    t.Field("carCamera", &TPSCarCamera::carCamera);
}
ENGINE_COMPONENT(CameraManager) {
    t.Field("jumpCameraProto", &CameraManager::jumpCameraProto)
        .Field("targetCameraProto", &CameraManager::targetCameraProto)
        .Field("cameraControl", &CameraManager::cameraControl)
        .Field("startCamera", &CameraManager::startCamera)
        .Field("FPSCamera", &CameraManager::FPSCamera);
}

namespace {
/// dt / time scale: cameras keep their real-time speed in slow motion.
float RealStep() {
    // At a time scale of 0.2 a scaled step of 0.004 s gives 0.02 s. At scale zero the result is 0,
    // which avoids the division and holds the cameras still.
    float scale = engine::Time::TimeScale();
    return scale > 0 ? engine::Time::DeltaTime() / scale : 0.0f;
}
engine::Transform* Car() {
    // Looked up on each call and not kept, because a repair replaces the car; null while there is
    // none.
    CarController* c = CarController::Instance();
    return c ? c->GetTransform() : nullptr;
}
}  // namespace

// ---- StartCamera ---------------------------------------------------------------------------

void StartCamera::Init(engine::Transform* t) {
    target = t;
    backCar = false;
    backCarFinish = false;
    if (!t) return;
    Vector3 carPos = Car() ? Car()->Position() : t->Position();
    // Points from the car to the target, so the camera starts 30 m beyond the target and 10 m up,
    // looking back towards the car.
    Vector3 away = (t->Position() - carPos).Normalized();
    GetTransform()->SetPosition(t->Position() + away * 30.0f + Vector3::Up() * 10.0f);
    GetTransform()->LookAt(t->Position());
}

void StartCamera::FixedUpdate() {
    engine::Transform* me = GetTransform();
    float dt = engine::Time::DeltaTime();
    // Two phases: the camera orbits until backCar is set, which nothing in this class does, then
    // glides to the follow camera and reports the end in backCarFinish.
    if (!backCar) {
        engine::Transform* t = target.Get();
        if (!t) return;
        float step = RealStep();
        me->RotateAround(t->Position(), Vector3::Up(), step * 30.0f);
        // The point 10 m out on the present bearing. From 30 m away, a step of 0.02 s closes 0.02
        // of the 20 m gap, 0.4 m, so the approach slows as it gets nearer.
        Vector3 toward = t->Position() + (me->Position() - t->Position()).Normalized() * 10.0f;
        me->SetPosition(Vector3::Lerp(me->Position(), toward, step));
        me->LookAt(t->Position());
        return;
    }
    CameraManager* cm = CameraManager::Instance();
    engine::Transform* follow = cm && cm->cameraControl ? cm->cameraControl->GetTransform() : nullptr;
    // With no follow camera there is nothing to glide to, so the end is reported at once.
    if (!follow) {
        backCarFinish = true;
        return;
    }
    me->SetPosition(Vector3::Lerp(me->Position(), follow->Position(), dt));
    me->SetRotation(Quaternion::Lerp(me->Rotation(), follow->Rotation(), dt));
    // The angle between the two rotations themselves: Euler triples taken as vectors read a
    // heading of 359.9 against one of 0.1 as nearly 90 degrees apart, which held a car facing
    // due north in the fly-over for many seconds.
    float angle = Quaternion::Angle(me->Rotation(), follow->Rotation());
    // Each step covers only a part of the remaining gap, so the glide does not land exactly on the
    // follow camera; these tolerances decide when it is close enough.
    if (Vector3::Distance(me->Position(), follow->Position()) < 2.5f && angle < 25.0f) backCarFinish = true;
}

// ---- TargetCamera --------------------------------------------------------------------------

void TargetCamera::Init(engine::Transform* t) {
    target = t;
    Vector3 r = engine::Random::OnUnitSphere();
    // A random heading 5 m out on the level and 1 to 3 m up, which is 5.1 to 5.8 m from the
    // target. FixedUpdate then eases the distance to roundDis.
    cameraDis = Vector3{r.x, 0, r.z}.Normalized() * 5.0f + Vector3::Up() * engine::Random::Range(1.0f, 3.0f);
    if (t) GetTransform()->SetPosition(t->Position() + cameraDis);
}

void TargetCamera::SetCameraPoint(engine::Transform* withTarget) {
    if (withTarget) GetTransform()->SetPositionAndRotation(withTarget->Position(), withTarget->Rotation());
}

void TargetCamera::FixedUpdate() {
    engine::Transform* t = target.Get();
    if (!t) return;
    engine::Transform* me = GetTransform();
    float step = RealStep();
    me->RotateAround(t->Position(), Vector3::Up(), step * 30.0f);
    Vector3 toward = t->Position() + (me->Position() - t->Position()).Normalized() * roundDis;
    // followSpeed scales only this change of distance, not the turn above.
    me->SetPosition(Vector3::Lerp(me->Position(), toward, followSpeed * step));
    me->LookAt(t->Position());
}

// ---- JumpCamera ----------------------------------------------------------------------------

void JumpCamera::Init(Vector3 f) {
    forward = f;
    // Must be set before Place, which reads it and does nothing without a car.
    target = Car();
    Place();
    // This class only starts the slow motion; it has no code that ends it.
    engine::Time::SetTimeScale(0.3f);
}

void JumpCamera::Place() {
    engine::Transform* car = target.Get();
    if (!car) return;
    // The height that the drop test in FixedUpdate measures from.
    targetY = car->Position().y;
    cameraDis =
        forward * 8.0f + Vector3{engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(2.0f, 3.0f),
                                 engine::Random::Range(-5.0f, 5.0f)};
    // Starts 4 to 6 m under the point that FixedUpdate eases towards, so the shot opens with a
    // rise. With a level forward that is 1 to 4 m below the car.
    GetTransform()->SetPosition(car->Position() + cameraDis -
                                Vector3::Up() * engine::Random::Range(4.0f, 6.0f));
    // A waiting start point replaces the position but not cameraDis, so the camera still drifts to
    // the random offset. Clearing it makes the next placement random again.
    if (!(cameraPos == Vector3::Zero())) {
        GetTransform()->SetPosition(cameraPos);
        cameraPos = Vector3::Zero();
    }
}

void JumpCamera::FixedUpdate() {
    engine::Transform* car = target.Get();
    if (!car) return;
    engine::Transform* me = GetTransform();
    Vector3 p = Vector3::Lerp(me->Position(), car->Position() + cameraDis, engine::Time::DeltaTime() * 3.0f);
    // A world height, not a height above the car or the ground.
    if (p.y < 5.0f) p.y = 5.0f;
    me->SetPosition(p);
    me->LookAt(car->Position());
    // Place stores a new targetY, so each further placement needs another 20 m of fall: from 50 m,
    // the first comes below 30 m.
    if (car->Position().y < targetY - 20.0f) Place();
}

void JumpCameraStartPoint::OnEnable() {
    // Only the first enable offers the point: a jump camera that used it must not get it back.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    JumpCamera::cameraPos = GetTransform()->Position();
}
void JumpCameraStartPoint::OnDestroy() {
    // Without this the static would carry the position into the next scene's first jump.
    JumpCamera::cameraPos = Vector3::Zero();
}

// ---- JumpCameraManager ---------------------------------------------------------------------

void JumpCameraManager::OnTriggerEnter(engine::Collider* other) {
    if (!other || !CarController::OfObject(other->GetGameObject())) return;
    engine::Camera* cam = jumpCamera.Get();
    // A car with several colliders can enter more than once; while the camera is on, further
    // entries must not move it.
    if (!cam || cam->GetGameObject()->ActiveSelf()) return;
    cam->GetGameObject()->SetActive(true);
    Place();
    engine::Time::SetTimeScale(0.2f);
}

void JumpCameraManager::OnTriggerExit(engine::Collider* other) {
    if (!other || !CarController::OfObject(other->GetGameObject())) return;
    engine::Camera* cam = jumpCamera.Get();
    // The first car collider to leave ends the shot; those that follow find the camera off and
    // stop here, leaving the time scale alone.
    if (!cam || !cam->GetGameObject()->ActiveSelf()) return;
    cam->GetGameObject()->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
}

void JumpCameraManager::Place() {
    engine::Camera* cam = jumpCamera.Get();
    engine::Transform* car = Car();
    if (cam && car)
        cam->GetTransform()->SetPosition(car->Position() + engine::Random::InsideUnitSphere() * 5.0f);
}

void JumpCameraManager::LateUpdate() {
    engine::Camera* cam = jumpCamera.Get();
    engine::Transform* car = Car();
    if (!cam || !car) return;
    cam->GetTransform()->LookAt(car->Position());
    // Between placements the camera stands still and only turns. Place puts it within 5 m of the
    // car, so the car must get more than 5 m further away before this is true again.
    if (cam->GetGameObject()->ActiveSelf() &&
        Vector3::Distance(cam->GetTransform()->Position(), car->Position()) > 10.0f)
        Place();
}

// ---- CameraManager -------------------------------------------------------------------------

void CameraManager::Update() {
    // The view key: follow camera or cockpit.
    if (engine::Input::GetKeyDown(kViewKey)) FPSCamera = !FPSCamera;
    engine::vehicle::CameraControl* follow = cameraControl.Get();
    if (!follow) return;
    if (!FPSCamera) {
        follow->SetEnabled(true);
        if (follow->GetTransform()->Parent() != GetTransform())
            follow->GetTransform()->SetParent(GetTransform());
    } else {
        // The pose is set by hand below, so CameraControl is switched off to keep it from moving
        // the same transform.
        follow->SetEnabled(false);
        if (CarController* car = CarController::Instance()) {
            if (follow->GetTransform()->Parent() != car->GetTransform())
                follow->GetTransform()->SetParent(car->GetTransform());
            // CockpitPoint goes through every mesh under the car, so its result is kept until the
            // car's transform is a different one.
            if (cockpitCar_.Get() != car->GetTransform()) {  // a repair brings a new car
                cockpitCar_ = car->GetTransform();
                cockpitPoint_ = CockpitPoint(*car->GetTransform());
            }
            follow->GetTransform()->SetLocalPosition(cockpitPoint_);
            follow->GetTransform()->SetLocalRotation(
                engine::Quaternion::Identity());  // through the windscreen
        }
    }
}

Vector3 CameraManager::CockpitPoint(engine::Transform& car) {
    // The body's box in the car's own axes, from the corners of every drawn part's world box (the
    // wheels and a part flung off far away would only lower or stretch it, so the box follows
    // the parts within a few metres).
    bool any = false;
    Vector3 lo, hi;
    for (engine::MeshRenderer* r : car.GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = r->WorldBounds();
        // A part with an empty box has no size to add, yet its position could still stretch the
        // result.
        if (b.extents.Magnitude() < 1e-4f) continue;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the maximum or minimum on x, y and z: 5, binary 101, gives
            // max x, min y, max z. All eight corners are needed, since the car may be turned
            // against the world axes.
            const Vector3 corner{(i & 1) ? b.Max().x : b.Min().x, (i & 2) ? b.Max().y : b.Min().y,
                                 (i & 4) ? b.Max().z : b.Min().z};
            const Vector3 p = car.InverseTransformPoint(corner);
            // The limit applies to single corners, measured from the car's origin, so a part can
            // count with some of its corners.
            if (p.Magnitude() > 6.0f) continue;
            lo = any ? Vector3::Min(lo, p) : p;
            hi = any ? Vector3::Max(hi, p) : p;
            any = true;
        }
    }
    // A usual seat height for a car with no corner to measure.
    if (!any) return {0, 1.4f, 0.4f};
    // With a top of 1.3 m and z from -2 to 2.5 this gives y 1.42 and z 1.0, on the centre line.
    return {0, hi.y + 0.12f, lo.z + (hi.z - lo.z) * (2.0f / 3.0f)};
}

void CameraManager::ShowStartCamera(engine::Transform* t) {
    StartCamera* sc = startCamera.Get();
    if (!sc) return;
    // Placed before it is switched on, so that it does not show a view from its old position.
    sc->Init(t);
    sc->GetGameObject()->SetActive(true);
}

void CameraManager::HideStartCamera() {
    if (StartCamera* sc = startCamera.Get()) sc->GetGameObject()->SetActive(false);
}

JumpCamera* CameraManager::CreateJumpCamera(Vector3 forward) {
    engine::GameObject* proto = jumpCameraProto.Get();
    if (!proto) return nullptr;
    engine::GameObject* g = engine::Instantiate(proto);
    JumpCamera* jc = g ? g->GetComponent<JumpCamera>() : nullptr;
    if (!jc) return nullptr;
    jumpCamera = jc;
    jc->Init(forward);
    // Comes after the checks above, so a failed creation leaves the follow camera on. Update
    // enables only its component, not this object, so it does not undo this.
    if (cameraControl) cameraControl->GetGameObject()->SetActive(false);
    return jc;
}

TargetCamera* CameraManager::CreateTargetCamera(engine::Transform* target) {
    engine::GameObject* proto = targetCameraProto.Get();
    if (!proto) return nullptr;
    engine::GameObject* g = engine::Instantiate(proto);
    TargetCamera* tc = g ? g->GetComponent<TargetCamera>() : nullptr;
    if (!tc) return nullptr;
    targetCamera = tc;
    tc->Init(target);
    // As for the jump camera, the follow camera goes off only once the new one exists.
    if (cameraControl) cameraControl->GetGameObject()->SetActive(false);
    return tc;
}

}  // namespace Crashline
