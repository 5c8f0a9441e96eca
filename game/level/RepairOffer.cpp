/*
 * Times how long the car has lain tipped over and nearly still, and shows or hides the offer
 * object by that time. Update does both each frame: it adds scaled frame time to stuckFor_ while
 * the run is watched and the car is stuck, zeroes it otherwise, then makes the object match.
 * Repair clears the same timer, hides the object and hands the work to the level manager.
 */
#include "game/level/RepairOffer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelUnit.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

ENGINE_COMPONENT(RepairOffer) {
    t.Field("offer", &RepairOffer::offer)
        .Field("stuckSeconds", &RepairOffer::stuckSeconds)
        .Field("tippedUp", &RepairOffer::tippedUp)
        .Field("stillSpeed", &RepairOffer::stillSpeed)
        .Method("Repair", &RepairOffer::Repair);
}

bool RepairOffer::IsStuck(const CarController& car, float tippedUp, float stillSpeed) {
    // Up().y is the cosine of the tilt: 1 upright, 0 on its side, -1 on its roof.
    return car.GetTransform()->Up().y < tippedUp && car.RigidSpeed() < stillSpeed;
}

void RepairOffer::Start() {
    if (engine::GameObject* o = offer.Get()) o->SetActive(false);
}

bool RepairOffer::Offered() const {
    const engine::GameObject* o = offer.Get();
    return o && o->ActiveSelf();
}

void RepairOffer::Update() {
    LevelManager* lm = LevelManager::Instance();
    LevelUnit* unit = lm ? lm->currentUnit.Get() : nullptr;
    CarController* car = CarController::Instance();
    // A level against the clock ends a stuck run by itself; a finale drives the car no more.
    const bool watch = unit && car && !unit->isTimeLimit && !lm->isOver && !lm->stopTime;
    if (watch && IsStuck(*car, tippedUp, stillSpeed))
        stuckFor_ += engine::Time::DeltaTime();
    else
        stuckFor_ = 0;
    const bool show = stuckFor_ >= stuckSeconds;
    if (engine::GameObject* o = offer.Get(); o && o->ActiveSelf() != show) {
        o->SetActive(show);
        if (show) engine::Log::Info("level", "the car is stuck: repair offered");
    }
}

void RepairOffer::Repair() {
    // Without this reset, a car still counted as stuck in the next Update would bring the offer
    // straight back.
    stuckFor_ = 0;
    if (engine::GameObject* o = offer.Get()) o->SetActive(false);
    if (LevelManager* lm = LevelManager::Instance()) lm->RepairCar();
}

}  // namespace Crashline
