#include "engine/vehicle/CameraControl.h"

#include <cmath>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/VehicleParent.h"

namespace engine::vehicle {

ENGINE_COMPONENT(CameraControl) {
    t.Field("target", &CameraControl::target)
        .Field("distance", &CameraControl::distance)
        .Field("height", &CameraControl::height)
        .Field("lookHeight", &CameraControl::lookHeight)
        .Field("positionSmoothing", &CameraControl::positionSmoothing)
        .Field("rotationSmoothing", &CameraControl::rotationSmoothing)
        .Field("wallOffset", &CameraControl::wallOffset);
}

std::function<Transform*()> CameraControl::targetProvider;
static ProcessStateHook resetTargetProvider([] { CameraControl::targetProvider = nullptr; });

void CameraControl::AcquireTarget() {
    if (!target && targetProvider) target = targetProvider();
    if (!target)
        if (VehicleParent* vp = GameObject::FindObjectOfType<VehicleParent>()) target = vp->GetTransform();
    if (target) Initialize();
}

void CameraControl::OnEnable() {
    if (!initialized) AcquireTarget();
}

Vector3 CameraControl::Desired(Vector3& look) {
    Transform* t = target.Get();
    Vector3 flat = t->Forward();
    flat.y = 0.0f;
    // A car on its side or nose keeps the last heading instead of whipping the view round.
    if (flat.SqrMagnitude() > 0.04f) heading_ = flat.Normalized();
    look = t->Position() + Vector3::Up() * lookHeight;
    Vector3 want = t->Position() - heading_ * distance + Vector3::Up() * height;

    // Pull in in front of anything between the car and the spot (other than the car itself).
    Rigidbody* own = t->GetGameObject()->GetComponentInParent<Rigidbody>(true);
    Vector3 toCam = want - look;
    float length = toCam.Magnitude();
    if (length > 1e-3f) {
        for (const RaycastHit& hit :
             Physics::RaycastAll(look, toCam, length, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
            if (own && hit.rigidbody == own) continue;
            if (hit.rigidbody && !hit.rigidbody->isKinematic)
                continue;  // loose parts do not shove the camera
            want = look + toCam * (std::max(hit.distance - wallOffset, 0.2f) / length);
            break;
        }
    }
    return want;
}

void CameraControl::Initialize() {
    if (!target) return;
    Vector3 look;
    Transform* t = target.Get();
    Vector3 flat = t->Forward();
    flat.y = 0.0f;
    if (flat.SqrMagnitude() > 0.04f) heading_ = flat.Normalized();
    Vector3 at = Desired(look);
    GetTransform()->SetPositionAndRotation(at, Quaternion::LookRotation(look - at));
    initialized = true;
}

void CameraControl::LateUpdate() {
    // The car may be spawned after the camera woke up.
    if (!initialized) AcquireTarget();
    if (!target) return;
    float dt = Time::DeltaTime();
    Vector3 look;
    Vector3 want = Desired(look);
    Transform* me = GetTransform();
    Vector3 at = Vector3::Lerp(me->Position(), want, 1.0f - std::exp(-positionSmoothing * dt));
    // Never lag behind a wall: if the eased spot is further out than the pulled-in one, snap.
    if (Vector3::Distance(at, look) > Vector3::Distance(want, look) + 0.01f &&
        Vector3::Distance(want, look) < distance * 0.95f)
        at = want;
    Vector3 dir = look - at;
    Quaternion rot = dir.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(dir) : me->Rotation();
    me->SetPositionAndRotation(
        at, Quaternion::Slerp(me->Rotation(), rot, 1.0f - std::exp(-rotationSmoothing * dt)));
}

}  // namespace engine::vehicle
