/*
 * Gathers the parts of a car on its root object and offers other code a few helpers for freezing
 * it, measuring it and finding it from a collider. Awake fills the component references, and the
 * helpers that use the rigid body do nothing or return 0 without one.
 */
#include "game/vehicle/CarController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/CameraControl.h"
#include "engine/vehicle/Wheel.h"
#include "game/vehicle/CarDamageController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

ENGINE_COMPONENT(CarController) {}

void CarController::Awake() {
    SingletonUndestroyComponent<CarController>::Awake();
    // The follow camera takes the registered car when it looks for a target.
    if (!engine::vehicle::CameraControl::targetProvider)
        engine::vehicle::CameraControl::targetProvider = []() -> engine::Transform* {
            // Instance() is asked on every call instead of capturing this car, so the camera
            // follows a re-pointed registration and the provider outlives the car that installed
            // it.
            CarController* c = Instance();
            return c ? c->GetTransform() : nullptr;
        };
    engine::GameObject* go = GetGameObject();
    carInput = go->AddComponent<CarInput>();
    rig = go->GetComponent<engine::Rigidbody>();
    vehicleDamage = go->GetComponent<engine::vehicle::VehicleDamage>();
    vehicleParent = go->GetComponent<engine::vehicle::VehicleParent>();
    carDamageController = go->AddComponent<CarDamageController>();
}

void CarController::Update() {
    // Debug time keys, active in every build.
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) engine::Time::SetTimeScale(0.1f);
    if (engine::Input::GetKeyDown(engine::KeyCode::Y)) engine::Time::SetTimeScale(1.0f);
}

void CarController::FreezeMove() {
    if (engine::Rigidbody* r = rig.Get())
        r->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                          engine::RigidbodyConstraints::FreezePositionZ);
}

void CarController::FreezeNone() {
    if (engine::Rigidbody* r = rig.Get()) r->SetConstraints(engine::RigidbodyConstraints::None);
}

float CarController::RigidSpeed() const {
    engine::Rigidbody* r = rig.Get();
    return r ? r->Velocity().Magnitude() : 0.0f;
}

// The result is a difference of world heights, so it depends on the car's pose at the time of the
// call. A root at y 1.2 with its wheel at y 0.4 gives 0.8.
float CarController::WheelDistence() const {
    auto* wheel = GetComponentInChildren<engine::vehicle::Wheel>();
    if (!wheel) return 0.0f;
    return GetTransform()->Position().y - wheel->GetTransform()->Position().y;
}

CarController* CarController::OfObject(const engine::GameObject* go) {
    return go ? go->GetComponentInParent<CarController>(true) : nullptr;
}

}  // namespace Crashline
