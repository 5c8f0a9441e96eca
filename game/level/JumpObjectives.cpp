// The jump and destruction objectives.
//
// Sections: gates (CheckPointJump, CheckPointDestroy) · the jump manager · targets
// (DestroyObjectController, DestroyBodyController) · the two destruction managers ·
// scenery helpers (DestroyOnTime, RigidBodyTiggerController, RigidBodyTigger).
#include "game/level/JumpObjectives.h"

#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/VehicleDamage.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/LevelManager.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"

namespace Crashline {

using DT = DestroyObjectController::DestroyType;
ENGINE_ENUM(DestroyType, DT, {{DT::Rotate, "Rotate"}, {DT::Move, "Move"}});

// Only what the level data supplies is registered; effect and checkPointJump are filled in by
// Awake.
ENGINE_COMPONENT(CheckPointJump) {
    t.Field("effectProto", &CheckPointJump::effectProto)
        .Field("effectBreakProto", &CheckPointJump::effectBreakProto)
        .Field("navProto", &CheckPointJump::navProto)
        .Field("pointID", &CheckPointJump::pointID);
}
ENGINE_COMPONENT(CheckPointDestroy) {
    t.Field("effectProto", &CheckPointDestroy::effectProto)
        .Field("effectBreakProto", &CheckPointDestroy::effectBreakProto)
        .Field("navProto", &CheckPointDestroy::navProto);
}
ENGINE_COMPONENT(CheckPointManagerJump) {
    t.Field("cameraPoint", &CheckPointManagerJump::cameraPoint);
}
ENGINE_COMPONENT(DestroyObjectController) {
    t.Field("destroyType", &DestroyObjectController::destroyType)
        .Field("destroyValue", &DestroyObjectController::destroyValue);
}
ENGINE_COMPONENT(DestroyBodyController) {}
ENGINE_COMPONENT(CheckPointManagerDestroyCount) {
    t.Field("destroyList", &CheckPointManagerDestroyCount::destroyList)
        .Field("winDestroyCount", &CheckPointManagerDestroyCount::winDestroyCount)
        .Field("checkOverTime", &CheckPointManagerDestroyCount::checkOverTime)
        .Field("scoreString", &CheckPointManagerDestroyCount::scoreString);
}
ENGINE_COMPONENT(CheckPointManagerOtherDestroy) {
    t.Field("destroyList", &CheckPointManagerOtherDestroy::destroyList)
        .Field("checkOverTime", &CheckPointManagerOtherDestroy::checkOverTime);
}
ENGINE_COMPONENT(DestroyOnTime) {
    t.Field("destroyTime", &DestroyOnTime::destroyTime);
}
ENGINE_COMPONENT(RigidBodyTiggerController) {
    t.Field("startHide", &RigidBodyTiggerController::startHide);
}
ENGINE_COMPONENT(RigidBodyTigger) {}

namespace {
// Accepts a null collider and answers false. Every trigger here asks this first, so loose scenery
// cannot set off a gate.
bool IsCar(engine::Collider* other) {
    return other && CarController::OfObject(other->GetGameObject());
}

// Puts the copy exactly on the parent's origin. With unitScale false the copy keeps the scale it
// was created with. A missing prototype gives null, which makes the effects optional.
engine::GameObject* SpawnChild(engine::GameObject* proto, engine::Transform* parent, bool unitScale) {
    if (!proto) return nullptr;
    engine::GameObject* g = engine::Instantiate(proto, parent, false);
    if (!g) return nullptr;
    g->GetTransform()->SetLocalPositionAndRotation({}, engine::Quaternion::Identity());
    if (unitScale) g->GetTransform()->SetLocalScale({1, 1, 1});
    return g;
}

/// The passing effect beside the gate, the checkpoint sound, and the gate gone for good.
void PassGate(engine::Behaviour* gate, engine::GameObject* breakProto) {
    engine::Transform* t = gate->GetTransform();
    if (breakProto) {
        // The effect goes under the gate's parent, not the gate, because the gate is switched off
        // below and would take a child with it. Sharing the parent also lets the gate's local pose
        // be copied as it is.
        engine::GameObject* fx = engine::Instantiate(breakProto, t->Parent(), false);
        if (fx) fx->GetTransform()->SetLocalPositionAndRotation(t->LocalPosition(), t->LocalRotation());
    }
    SoundManager::PlayCheckPoint();
    gate->GetGameObject()->SetActive(false);
}

void HideGameUI() {
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas && canvas->gamePanel) canvas->gamePanel->HideUI();
}

// Sets the flag only; nothing in the objectives clears it again.
void StopClock() {
    if (LevelManager* lm = LevelManager::Instance()) lm->stopTime = true;
}
}  // namespace

// ---- gates -------------------------------------------------------------------------------

void CheckPointJump::Awake() {
    effect = SpawnChild(effectProto.Get(), GetTransform(), true);
    checkPointJump = GetComponentInParent<CheckPointManagerJump>(true);
    SpawnChild(navProto.Get(), GetTransform(), false);
}

void CheckPointJump::OnTriggerEnter(engine::Collider* other) {
    if (!IsCar(other)) return;
    // The manager starts before the gate is switched off. A gate with no manager above it still
    // plays its effect and disappears.
    if (CheckPointManagerJump* m = checkPointJump.Get()) m->BeginJump();
    PassGate(this, effectBreakProto.Get());
}

// Looks for both kinds of manager, since the same gate serves either objective; the one that is
// absent stays null and is skipped when the car passes.
void CheckPointDestroy::Start() {
    effect = SpawnChild(effectProto.Get(), GetTransform(), true);
    checkPointManagerOtherDestroy = GetComponentInParent<CheckPointManagerOtherDestroy>(true);
    checkPointManagerDestroyCount = GetComponentInParent<CheckPointManagerDestroyCount>(true);
    SpawnChild(navProto.Get(), GetTransform(), false);
}

void CheckPointDestroy::OnTriggerEnter(engine::Collider* other) {
    if (!IsCar(other)) return;
    if (CheckPointManagerDestroyCount* m = checkPointManagerDestroyCount.Get()) m->BeginJump();
    if (CheckPointManagerOtherDestroy* m = checkPointManagerOtherDestroy.Get()) m->BeginJump();
    PassGate(this, effectBreakProto.Get());
}

// ---- the jump manager -----------------------------------------------------------------------

void CheckPointManagerJump::BeginJump() {
    // The first gate passed starts the jump; later ones must not create a second camera or repeat
    // the setup.
    if (isJump) return;
    isJump = true;
    // Without a cameraPoint, the manager's own forward direction aims the camera.
    if (CameraManager* cm = CameraManager::Instance())
        cm->CreateJumpCamera(cameraPoint ? cameraPoint->Forward() : GetTransform()->Forward());
    HideGameUI();
    if (CarController* car = CarController::Instance())
        if (car->vehicleDamage) car->vehicleDamage->collisionIgnoreHeight = kJumpIgnoreHeight;
    StopClock();
    engine::Time::SetTimeScale(0.5f);
}

// Ends the run when the car has almost stopped, or after 20 seconds of game time, which also
// covers a car that never settles or is missing. DeltaTime is scaled, so at half speed those 20
// seconds last 40 real ones. Both tests can hold in one frame; Finish accepts the first call.
void CheckPointManagerJump::Update() {
    if (!isJump) return;
    CarController* car = CarController::Instance();
    if (car && car->RigidSpeed() < 0.2f) Finish();
    jumpTime += engine::Time::DeltaTime();
    if (jumpTime > 20) Finish();
}

// A jump has no losing result here: both ways of ending lead to GameWin. The flag is set before
// that call so the verdict is given once.
void CheckPointManagerJump::Finish() {
    if (isFinish) return;
    isFinish = true;
    if (LevelManager* lm = LevelManager::Instance()) lm->GameWin();
}

// ---- targets --------------------------------------------------------------------------------

void DestroyObjectController::Start() {
    // The reference pose is taken in Start, so anything that moves the object later counts towards
    // its fall.
    startUp = GetTransform()->Up();
    startPos = GetTransform()->Position();
}

float DestroyObjectController::Tilt() const {
    return engine::Vector3::Angle(GetTransform()->Up(), startUp);
}

// The result latches: an object that rocks past the limit and falls back still counts. The limit
// itself is enough, so with destroyValue 30 a tilt of exactly 30 degrees marks it. In Move mode
// the same number is a distance, so the default of 30 rarely suits it.
void DestroyObjectController::Update() {
    if (isDestroy) return;
    if (destroyType == DestroyType::Rotate) {
        // Axes, not Euler triples: a settling wobble of -0.01 degrees reads back as 359.99 and
        // would count as a fall.
        if (Tilt() >= destroyValue) isDestroy = true;
    } else if (engine::Vector3::Distance(startPos, GetTransform()->Position()) >= destroyValue) {
        isDestroy = true;
    }
}

// The damage model is added at run time, so until Start has run the reference is null and readers
// have to check it.
void DestroyBodyController::Start() {
    carDamageController = GetGameObject()->AddComponent<CarDamageController>();
}

void DestroyBodyController::Update() {
    if (CarDamageController* d = carDamageController.Get(); d && d->TotalHealthValue() < 1.0f)
        isDestroy = true;
}

// ---- the destruction managers -----------------------------------------------------------------

namespace {
// Shared by both destruction managers, which have no common base: any Manager with isJump,
// overTime, checkOverTime, BeginDestroy and Finish fits. Nothing is watched before the gate, but
// targets set their own flags regardless, so one knocked over earlier is picked up as soon as the
// gate is passed.
template <class Manager, class Target>
void WatchTargets(Manager& m, std::vector<engine::Ref<Target>>& targets) {
    if (!m.isJump) return;
    // A destroyed target is reported again every frame; the manager's isDestroy flag lets only the
    // first report through.
    for (auto& t : targets)
        if (t && t->isDestroy) m.BeginDestroy(t->GetTransform());
    // At scale 0.5 a scaled delta of 0.01 is 0.02 real seconds. At scale 0 the division is
    // impossible, so the unscaled delta is used.
    float scale = engine::Time::TimeScale();
    // Real seconds: the window runs on through slow motion and the pause.
    m.overTime += scale > 0 ? engine::Time::DeltaTime() / scale : engine::Time::UnscaledDeltaTime();
    // Runs every frame once the window has passed; isFinish in Finish stops repeated verdicts.
    if (m.overTime > m.checkOverTime) m.Finish();
}

// Takes the flag by reference because each manager holds its own. The first target gets the
// camera, and slow motion starts here, not at the gate as in a jump.
void BeginDestroyCommon(bool& isDestroy, engine::Transform* target) {
    if (isDestroy) return;
    isDestroy = true;
    if (CameraManager* cm = CameraManager::Instance()) cm->CreateTargetCamera(target);
    engine::Time::SetTimeScale(0.5f);
}
}  // namespace

// Passing the gate opens the time window that WatchTargets measures; the camera and time scale
// stay as they are until something is hit.
void CheckPointManagerDestroyCount::BeginJump() {
    if (isJump) return;
    isJump = true;
    HideGameUI();
    StopClock();
}
void CheckPointManagerDestroyCount::BeginDestroy(engine::Transform* target) {
    BeginDestroyCommon(isDestroy, target);
}
void CheckPointManagerDestroyCount::Update() {
    WatchTargets(*this, destroyList);
}

// Counts afresh from the targets' flags on every call, skipping references that are empty.
int CheckPointManagerDestroyCount::DestroyCount() const {
    int n = 0;
    for (auto& t : destroyList)
        if (t && t->isDestroy) ++n;
    return n;
}

// scoreString is the lookup key, and the placeholder is sought in the text that comes back. A text
// "Hit {0} bricks" with count 4 gives "Hit 4 bricks"; only the first {0} is replaced, and a text
// without one is returned unchanged.
std::string CheckPointManagerDestroyCount::FormatScore(int count) const {
    std::string s = engine::Localization::Get(scoreString);
    size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(count));
    return s;
}

// Judged when the window closes, so reaching the count early does not end the level. With
// winDestroyCount 3, two fallen objects fail and three win.
void CheckPointManagerDestroyCount::Finish() {
    if (isFinish) return;
    isFinish = true;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (DestroyCount() < winDestroyCount)
        lm->GameFail(GameText::FailObjective);
    else
        lm->GameWin();
}

void CheckPointManagerOtherDestroy::BeginJump() {
    if (isJump) return;
    isJump = true;
    HideGameUI();
    StopClock();
}
void CheckPointManagerOtherDestroy::BeginDestroy(engine::Transform* target) {
    BeginDestroyCommon(isDestroy, target);
}
void CheckPointManagerOtherDestroy::Update() {
    WatchTargets(*this, destroyList);
}

// A target at 0.75 health adds 250 and a wrecked one at 0 adds 1000. Targets whose damage model is
// not there yet add nothing.
float CheckPointManagerOtherDestroy::TotalCurrentScore() const {
    float sum = 0;
    for (auto& t : destroyList)
        if (t && t->carDamageController) sum += (1.0f - t->carDamageController->TotalHealthValue()) * 1000.0f;
    return sum;
}

// One damaged target is enough to win; the score plays no part. WatchTargets reports hits before
// it checks the time, so damage flagged by the closing frame still counts.
void CheckPointManagerOtherDestroy::Finish() {
    if (isFinish) return;
    isFinish = true;
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (isDestroy)
        lm->GameWin();
    else
        lm->GameFail(GameText::FailTargetUndamaged);
}

// ---- scenery helpers ----------------------------------------------------------------------------

void DestroyOnTime::Start() {
    // Removes the whole object, not just this component, destroyTime after Start.
    engine::Object::Destroy(GetGameObject(), destroyTime);
}

void RigidBodyTiggerController::Awake() {
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) {
        rigidbodies.emplace_back(rb);
        // The body that carries the trigger stays active and unfrozen: were it hidden with the
        // rest, the car could not set it off and the group would never be released. It is already
        // in the list, so StartPlay has to repeat this test.
        if (rb->GetComponent<RigidBodyTigger>()) continue;
        rb->SetIsKinematic(true);
        if (startHide) rb->GetGameObject()->SetActive(false);
    }
}

// Releases the group once, however many triggers share it. Bodies destroyed since Awake read as
// null and are skipped. SetActive runs whatever startHide says.
void RigidBodyTiggerController::StartPlay() {
    if (isBegin) return;
    isBegin = true;
    for (auto& r : rigidbodies) {
        engine::Rigidbody* rb = r.Get();
        if (!rb || rb->GetComponent<RigidBodyTigger>()) continue;
        rb->SetIsKinematic(false);
        rb->GetGameObject()->SetActive(true);
    }
}

void RigidBodyTigger::Start() {
    rigidBodyTiggerController = GetComponentInParent<RigidBodyTiggerController>(true);
}

// The trigger stays in place after firing; isBegin in the controller makes further entries
// harmless.
void RigidBodyTigger::OnTriggerEnter(engine::Collider* other) {
    if (!IsCar(other)) return;
    if (RigidBodyTiggerController* c = rigidBodyTiggerController.Get()) c->StartPlay();
}

}  // namespace Crashline
