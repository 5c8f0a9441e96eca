/*
 * Reads wheels, motor and detachable parts and turns them into health values on demand; no health
 * is cached. Awake collects the references and subscribes to collisions, the getters compute from
 * the collected lists, and Update raises the wreck event. Both the rumble and the wreck rule apply
 * only to the player's car, recognised by comparing game objects with the registered
 * CarController.
 */
#include "game/vehicle/CarDamageController.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/Wheel.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_ENUM(PartType, PartType,
            {{PartType::Body, "Body"},
             {PartType::Motor, "Motor"},
             {PartType::CarFont, "CarFont"},
             {PartType::LeftDoor, "LeftDoor"},
             {PartType::RightDoor, "RightDoor"},
             {PartType::LFWheel, "LFWheel"},
             {PartType::RFWheel, "RFWheel"},
             {PartType::LRWheel, "LRWheel"},
             {PartType::RRWheel, "RRWheel"}});

ENGINE_COMPONENT(CarPartMark) {
    t.Field("partType", &CarPartMark::partType);
}
ENGINE_COMPONENT(CarDamageController) {}

void CarDamageController::Awake() {
    using namespace engine::vehicle;
    engine::GameObject* go = GetGameObject();
    vehicleParent = go->GetComponent<VehicleParent>();
    motor = go->GetComponentInChildren<GasMotor>();
    if (VehicleParent* vp = vehicleParent.Get()) {
        for (auto& w : vp->wheels) {
            Wheel* wheel = w.Get();
            Suspension* s = wheel ? wheel->GetComponentInParent<Suspension>(true) : nullptr;
            // A missing suspension is stored as a null entry instead of being skipped, so that
            // index i here stays wheel i of the vehicle. GetPartHealth depends on that order: left
            // front, right front, left rear, right rear.
            suspensionList.emplace_back(s);
        }
    }
    for (DetachablePart* part : go->GetComponentsInChildren<DetachablePart>()) {
        // Each part counts toward DetachableHealth whatever its mark; the group lists chosen below
        // feed only GetPartHealth.
        detachablePartList.emplace_back(part);
        CarPartMark* mark = part->GetComponent<CarPartMark>();
        if (!mark)
            carBodyList.emplace_back(part);
        else if (mark->partType == PartType::CarFont)
            carFrontList.emplace_back(part);
        else if (mark->partType == PartType::LeftDoor)
            carLeftDoorList.emplace_back(part);
        else if (mark->partType == PartType::RightDoor)
            carRightDoorList.emplace_back(part);
    }
    if (auto* damage = go->GetComponent<VehicleDamage>()) {
        damage_ = damage;
        // The callback captures this, so it is registered with this as owner and OnDestroy can
        // remove it by the same owner before the pointer goes stale.
        damage->collisionEvent.Add([this](const VehicleHit& hit) { RumbleOnCrash(hit); }, this);
    }
}

void CarDamageController::OnDestroy() {
    if (auto* damage = damage_.Get()) damage->collisionEvent.RemoveOwner(this);
}

// A crash the player feels in the hands: a hit hard enough for sparks rumbles the pad, harder
// hits harder. Only the player's car, and never a bump the damage model ignores.
void CarDamageController::RumbleOnCrash(const engine::vehicle::VehicleHit& hit) {
    auto* damage = damage_.Get();
    CarController* player = CarController::Instance();
    if (!player || player->GetGameObject() != GetGameObject()) return;
    if (!damage || !hit.damaging || hit.strength < damage->sparksStrength) return;
    // Strength 10 gives 10 / 20 = 0.5, strength 30 is capped at 1, and a hit of 4 that passes the
    // sparks threshold is raised from 0.2 to 0.3.
    engine::Input::RumblePad(std::clamp(hit.strength / kRumbleFullStrength, 0.3f, 1.0f), kRumbleSeconds);
}

void CarDamageController::OnEnable() {
    CarController* registered = CarController::Instance();
    // isMine is only ever set to true, here or in Update; nothing in this class clears it.
    if (registered && registered->GetGameObject() == GetGameObject()) isMine = true;
}

// A missing motor reads as 0, the same as a dead one, which is why Update tests the motor
// reference separately: a vehicle without a motor must not count as wrecked.
float CarDamageController::MotorHealth() const {
    engine::vehicle::GasMotor* m = motor.Get();
    return m ? m->health : 0.0f;
}

float CarDamageController::WheelHealth(int wheelID) const {
    if (wheelID < 0 || wheelID >= static_cast<int>(suspensionList.size())) return 0.0f;
    engine::vehicle::Suspension* s = suspensionList[static_cast<size_t>(wheelID)].Get();
    if (!s) return 0.0f;
    engine::vehicle::Wheel* w = s->wheel.Get();
    if (!w || !w->connected) return 0.0f;
    // Tested after the connection, so a wheel that is both jammed and torn off counts as 0, not
    // 0.5.
    if (s->jammed) return 0.5f;
    return 1.0f;
}

float CarDamageController::Mean(const std::vector<engine::Ref<engine::vehicle::DetachablePart>>& parts) {
    // Guards the division below; a group without parts therefore reads as 0. For comparison,
    // healths of 1 and 0.5 plus one destroyed part give 1.5 / 3 = 0.5.
    if (parts.empty()) return 0.0f;
    float sum = 0;
    for (auto& p : parts) sum += p ? p->health : 0.0f;  // a part gone with its object counts as lost
    return sum / static_cast<float>(parts.size());
}

float CarDamageController::GetPartHealth(PartType t) const {
    switch (t) {
        case PartType::Motor:
            return MotorHealth();
        case PartType::LFWheel:
            return WheelHealth(0);
        case PartType::RFWheel:
            return WheelHealth(1);
        case PartType::LRWheel:
            return WheelHealth(2);
        case PartType::RRWheel:
            return WheelHealth(3);
        case PartType::Body:
            return Mean(carBodyList);
        case PartType::CarFont:
            return Mean(carFrontList);
        case PartType::LeftDoor:
            return Mean(carLeftDoorList);
        case PartType::RightDoor:
            return Mean(carRightDoorList);
    }
    return 0.0f;
}

float CarDamageController::DetachableHealth() const {
    return Mean(detachablePartList);
}

float CarDamageController::TotalHealthValue() const {
    float total = MotorHealth() * motorWeight + DetachableHealth() * detachableHealthWeight;
    for (size_t i = 0; i < suspensionList.size(); ++i)
        total += WheelHealth(static_cast<int>(i)) * wheelWeight;
    float weights =
        detachableHealthWeight + motorWeight + wheelWeight * static_cast<float>(suspensionList.size());
    return weights > 0 ? total / weights : 0.0f;
}

engine::Event<CarDamageController&>& CarDamageController::onWrecked() {
    // Both statics are built on the first call, so listeners can subscribe during static
    // initialisation, and the clearing hook is registered just once.
    static engine::Event<CarDamageController&> e;
    static engine::ProcessStateHook hook([] { onWrecked().Clear(); });
    return e;
}

void CarDamageController::Update() {
    // A car registered after it was created (the fresh car of a repair) is the player's too;
    // without this a repaired car could never be wrecked.
    if (!isMine) {
        CarController* registered = CarController::Instance();
        if (registered && registered->GetGameObject() == GetGameObject()) isMine = true;
    }
    // The wreck rule: the player's car with an almost dead motor.
    if (!motor || MotorHealth() > 0.2f || !isMine) return;
    // Nothing here remembers an earlier raise, so listeners must tolerate being called again on
    // the next frame.
    onWrecked().Invoke(*this);
}

}  // namespace Crashline
