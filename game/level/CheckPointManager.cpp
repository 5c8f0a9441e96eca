/*
 * Runs a course of gates of which one at a time is active. Start collects the CheckPoint children
 * and calls SetNextPoint, and a car entering the active gate calls it again until the index passes
 * the last gate. An ordinary course then reports the win. A jump course goes on in Update, which
 * waits for the wheels to leave the ground, stores the take-off point and subscribes to the car's
 * collision event, so that the first hit ends the run. The waitJump and isJump flags and
 * jumpCarDamage_ carry the state from one step to the next.
 */
#include "game/level/CheckPointManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/VehicleDamage.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelManager.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

using ST = CheckPointManager::SpecialType;
ENGINE_ENUM(SpecialType, ST, {{ST::None, "None"}, {ST::JumpDistence, "JumpDistence"}});

ENGINE_COMPONENT(CheckPoint) {
    t.Field("effectProto", &CheckPoint::effectProto).Field("effectBreakProto", &CheckPoint::effectBreakProto);
}
ENGINE_COMPONENT(CheckPointManager) {
    t.Field("navProto", &CheckPointManager::navProto)
        .Field("winDelayTime", &CheckPointManager::winDelayTime)
        .Field("specialType", &CheckPointManager::specialType);
}

namespace {
engine::GameObject* SpawnChild(engine::GameObject* proto, engine::Transform* parent) {
    if (!proto) return nullptr;
    engine::GameObject* g = engine::Instantiate(proto, parent, false);
    if (!g) return nullptr;
    g->GetTransform()->SetLocalPositionAndRotation({}, engine::Quaternion::Identity());
    g->GetTransform()->SetLocalScale({1, 1, 1});
    return g;
}
}  // namespace

void CheckPoint::Awake() {
    effect = SpawnChild(effectProto.Get(), GetTransform());
    checkPointManager = GetComponentInParent<CheckPointManager>(true);
}

void CheckPoint::OnTriggerEnter(engine::Collider* other) {
    if (!other || !CarController::OfObject(other->GetGameObject())) return;
    if (CheckPointManager* m = checkPointManager.Get()) m->SetNextPoint();
    CreateBreakEffect();
}

void CheckPoint::CreateBreakEffect() {
    engine::GameObject* proto = effectBreakProto.Get();
    if (!proto) return;
    engine::Transform* t = GetTransform();
    // The effect hangs beside the gate, not under it: SetNextPoint has already switched the gate
    // off, and a child would be hidden with it. Sharing the parent also lets the local pose be
    // copied as it is.
    engine::GameObject* fx = engine::Instantiate(proto, t->Parent(), false);
    if (fx) fx->GetTransform()->SetLocalPositionAndRotation(t->LocalPosition(), t->LocalRotation());
    SoundManager::PlayCheckPoint();
}

void CheckPointManager::Start() {
    checkPointList.clear();
    for (CheckPoint* gate : GetComponentsInChildren<CheckPoint>()) checkPointList.emplace_back(gate);
    for (size_t i = 0; i < checkPointList.size(); ++i) {
        CheckPoint* gate = checkPointList[i].Get();
        gate->pointID = static_cast<int>(i);
        if (engine::GameObject* proto = navProto.Get()) {
            engine::GameObject* nav = engine::Instantiate(proto, gate->GetTransform(), false);
            if (nav) nav->GetTransform()->SetLocalPositionAndRotation({}, engine::Quaternion::Identity());
        }
    }
    SetNextPoint();
}

CheckPoint* CheckPointManager::ActiveGate() const {
    // currentPointID runs one ahead of the active gate. With three gates it is 1 while gate 0 is
    // up, and 4 once all are passed, which gives index 3 and so nullptr.
    int i = currentPointID - 1;
    if (i < 0 || i >= GateCount()) return nullptr;
    return checkPointList[static_cast<size_t>(i)].Get();
}

void CheckPointManager::SetNextPoint() {
    // With three gates and currentPointID at 3 no index matches, so every gate goes off; the
    // counter then becomes 4 and the course ends below. A course without gates ends on the call
    // from Start, as 1 is already above 0.
    for (size_t i = 0; i < checkPointList.size(); ++i)
        if (CheckPoint* gate = checkPointList[i].Get())
            gate->GetGameObject()->SetActive(static_cast<int>(i) == currentPointID);
    ++currentPointID;
    if (currentPointID <= GateCount()) return;
    LevelManager* lm = LevelManager::Instance();
    if (specialType == SpecialType::JumpDistence) {
        // No win yet: this flag hands the run over to Update, which looks for the take-off.
        waitJump = true;
        if (lm) lm->stopTime = true;
        if (HudPane* hud = GameCanvas::Hud()) hud->GetGameObject()->SetActive(false);
    } else {
        if (OverPanel* over = GameCanvas::Over()) over->showDelayTime = winDelayTime;
        if (lm) lm->GameWin();
    }
}

void CheckPointManager::Update() {
    if (specialType != SpecialType::JumpDistence) return;
    // isJump stays true after the flight, so a null jumpCarDamage_ is what tells that the watch
    // has ended.
    if (isJump && jumpCarDamage_) {
        // A flight past the end of the level never hits anything: it would wait for ever.
        CarController* flying = CarController::Instance();
        // A take-off at height 12 fails once the car is below -38.
        if (flying && flying->GetTransform()->Position().y < jumpStartPos.y - kFallOutDepth) {
            if (auto* damage = dynamic_cast<engine::vehicle::VehicleDamage*>(jumpCarDamage_.Get()))
                damage->collisionEvent.Remove(jumpHandler_);
            jumpCarDamage_ = nullptr;
            if (LevelManager* lm = LevelManager::Instance()) lm->GameFail(kFellOutText);
        }
        return;
    }
    if (!waitJump) return;
    CarController* car = CarController::Instance();
    if (!car || !car->vehicleParent) return;
    // One wheel on the ground is enough to hold back the take-off.
    if (car->vehicleParent->groundedWheels != 0) {
        // A car that stops short of the ramp or rolls back down it would wait for ever.
        const float dt = engine::Time::DeltaTime();
        waitTime_ += dt;
        // A single frame at kStallSpeed or faster restarts the stall count, but waitTime_ never
        // restarts: a car creeping at 1 m/s still fails after 20 s.
        stallTime_ = car->RigidSpeed() < kStallSpeed ? stallTime_ + dt : 0.0f;
        if (stallTime_ >= kStallTime || waitTime_ >= kTakeOffWait) {
            waitJump = false;
            if (LevelManager* lm = LevelManager::Instance()) lm->GameFail(kNoTakeOffText);
        }
        return;
    }
    // Must be set before WatchCar, which returns at once while no jump is running.
    isJump = true;
    waitJump = false;
    jumpStartPos = car->GetTransform()->Position();
    WatchCar(*car);
}

void CheckPointManager::WatchCar(CarController& car) {
    if (!isJump) return;
    engine::vehicle::VehicleDamage* damage = car.vehicleDamage.Get();
    // Watching the same component again would add a second handler, so a repeated call for the
    // same car does nothing.
    if (!damage || jumpCarDamage_.Get() == damage) return;
    if (auto* old = dynamic_cast<engine::vehicle::VehicleDamage*>(jumpCarDamage_.Get()))
        old->collisionEvent.Remove(jumpHandler_);
    jumpCarDamage_ = damage;
    engine::Ref<CheckPointManager> self(this);
    jumpHandler_ = damage->collisionEvent.Add(
        [self](const engine::vehicle::VehicleHit&) {
            if (CheckPointManager* m = self.Get()) m->JumpFinish();
        },
        this);
}

void CheckPointManager::JumpFinish() {
    // Unsubscribing first keeps later hits of the same crash from reporting the win again.
    if (auto* damage = dynamic_cast<engine::vehicle::VehicleDamage*>(jumpCarDamage_.Get()))
        damage->collisionEvent.Remove(jumpHandler_);
    jumpCarDamage_ = nullptr;
    if (OverPanel* over = GameCanvas::Over()) {
        over->showDelayTime = winDelayTime;
        over->startNotHideGameUI = true;
    }
    if (LevelManager* lm = LevelManager::Instance()) lm->GameWin();
}

void CheckPointManager::OnDestroy() {
    if (auto* damage = dynamic_cast<engine::vehicle::VehicleDamage*>(jumpCarDamage_.Get()))
        damage->collisionEvent.RemoveOwner(this);
}

float CheckPointManager::JumpDistence() const {
    CarController* car = CarController::Instance();
    if (!car) return 0;
    engine::Vector3 p = car->GetTransform()->Position();
    // Height is left out: from (0, 10, 0) to (30, 2, 40) the jump counts as 50 m.
    return engine::Vector3::Distance({jumpStartPos.x, 0, jumpStartPos.z}, {p.x, 0, p.z});
}

}  // namespace Crashline
