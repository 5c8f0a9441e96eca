/*
 * Builds the level to play and runs it to a single win or failure. Awake subscribes to car wrecks
 * and creates the level, from the class-wide choice if there is one, otherwise from the scene's
 * own template. Update then advances the clock and watches the time limit and the repair control.
 * Time running out, a wreck and lost cargo all lead to GameFail, which like GameWin does nothing
 * once isOver is set, so the first result stands. The scene switches at the end are independent of
 * a running level.
 */
#include "game/level/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/CameraControl.h"
#include "game/level/AutoPlayer.h"
#include "game/level/CheckPointManager.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelLauncher.h"
#include "game/profile/Controls.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"

namespace Crashline {

ENGINE_COMPONENT(LevelManager) {
    t.Field("levelUnit", &LevelManager::levelUnit)
        .Field("testCar", &LevelManager::testCar)
        .Field("failText", &LevelManager::failText);
}

void LevelManager::Awake() {
    SingletonComponent<LevelManager>::Awake();
    // A second manager stops here, before it could add another wreck handler or build a second
    // level.
    if (Instance() != this) return;
    // A wrecked player car fails every level but the free one.
    CarDamageController::onWrecked().Add(
        [](CarDamageController&) {
            // The manager is looked up when the event fires, not captured; the owner argument
            // below exists so that OnDestroy can remove the handler.
            LevelManager* lm = Instance();
            if (!lm) return;
            LevelUnit* unit = lm->currentUnit.Get();
            if (unit && unit->levelModel == LevelUnit::LevelModel::Free) return;
            lm->CarDestroy();
        },
        this);
    CreateLevel();
}

void LevelManager::OnDestroy() {
    // The event belongs to the class, not to one car, so the handler has to be taken off by hand
    // when the scene goes.
    CarDamageController::onWrecked().RemoveOwner(this);
    SingletonComponent<LevelManager>::OnDestroy();
}

void LevelManager::CreateLevel() {
    // A choice replaces the scene's template in levelUnit, and everything below works from that
    // field alone.
    if (LevelUnit* chosen = LevelConfig::currentLevelUnit.Get()) levelUnit = chosen->GetGameObject();
    // The scene's own level, played without a choice, is numbered as the catalogue numbers
    // it, so its records go under its real key.
    else if (LevelConfig* config = LevelConfig::Instance()) {
        // Must come before NumberTemplate, which builds the matching entry and can apply only
        // numbers already stored in it. Both come before Instantiate, so the copy is made from a
        // numbered template.
        config->NumberLevels();
        config->NumberTemplate(levelUnit.Get());
    }
    engine::GameObject* proto = levelUnit.Get();
    if (!proto) {
        engine::Log::Warning("level", "no level template: the scene stays empty of a level");
        return;
    }
    engine::GameObject* level = engine::Instantiate(proto);
    if (!level) return;
    // This is the unit inside the built copy; LevelConfig::currentLevelUnit goes on naming the
    // template.
    currentUnit = level->GetComponent<LevelUnit>();
    if (LevelUnit* u = currentUnit.Get()) u->Init();
}

void LevelManager::Start() {
    // Restores normal speed in case time was slowed or stopped before this scene began.
    engine::Time::SetTimeScale(1.0f);
}

void LevelManager::Update() {
    float dt = engine::Time::DeltaTime();
    if (isOver) {
        // Runs on after the end while gameTime stays frozen, so a score based on time no longer
        // changes.
        historyTime += dt;
        return;
    }
    // Neither the clock nor the repair control works until the game panel is active.
    if (!GameCanvas::GamePanelActive()) return;
    if (!stopTime) {
        gameTime += dt;
        historyTime = gameTime;
        LevelUnit* u = currentUnit.Get();
        // With a limit of 60 the run fails in the first frame where gameTime reaches 60 or more.
        // While stopTime is set the limit is not tested either.
        if (u && u->isTimeLimit && u->timeLimit - gameTime <= 0) TimeUp();
    }
    if (Controls::Pressed(Controls::Action::Repair)) RepairCar();
}

void LevelManager::GameWin() {
    if (isOver) return;
    // The outcome is stored before ShowResults, so whatever the results read is already final.
    isOver = true;
    isWin = true;
    engine::Log::Info("level", "level won: {}", currentUnit ? currentUnit->LevelKey() : std::string("?"));
    GameCanvas::ShowResults(true);
}

void LevelManager::GameFail(const std::string& text) {
    if (isOver) return;
    // Stored only after the isOver test, so a later failure cannot replace the text of the first
    // one.
    failText = text;
    isOver = true;
    isWin = false;
    engine::Log::Info("level", "level failed: {}", text);
    GameCanvas::ShowResults(false);
}

void LevelManager::TimeUp() {
    GameFail(GameText::FailTimeUp);
}

void LevelManager::CarDestroy() {
    // With the clock stopped a wreck no longer fails the run. TimeUp needs no such test, since
    // Update calls it only while the clock runs.
    if (!stopTime) GameFail(GameText::FailCarDestroyed);
}

void LevelManager::GoodsLost() {
    if (!stopTime) GameFail(GameText::FailCargoLost);
}

void LevelManager::RepairCar() {
    LevelUnit* u = currentUnit.Get();
    if (!u) return;
    AutoPlayer::NotePress("repair");
    // Fetched before the new car is created and registered, because its position is still needed
    // and it has to be destroyed afterwards.
    CarController* old = CarController::Instance();
    CarController* fresh = u->CreateCar();
    if (!fresh) return;
    CarController::SetNew(fresh);
    engine::vehicle::CameraControl* follow = nullptr;
    if (CameraManager* cm = CameraManager::Instance()) follow = cm->cameraControl.Get();
    // The new car faces where the camera looks, or keeps its own heading without one. Using yaw
    // alone drops pitch and roll, so an overturned car comes back upright.
    float yaw = follow ? follow->GetTransform()->EulerAngles().y : fresh->GetTransform()->EulerAngles().y;
    if (old) {
        // Lifted 0.3 along the up axis to start clear of the ground: a wreck at height 1.0 gives
        // 1.3. With no old car the new one stays where CreateCar put it.
        fresh->GetTransform()->SetPosition(old->GetTransform()->Position() + engine::Vector3::Up() * 0.3f);
        fresh->GetTransform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        engine::Object::Destroy(old->GetGameObject());
    }
    if (follow) {
        // The target is set first so that Initialize works from the new car, not from the one just
        // destroyed.
        follow->target = fresh->GetTransform();
        follow->Initialize();
    }
    HandOverToRepairedCar(*u, *fresh);
}

void LevelManager::HandOverToRepairedCar(LevelUnit& unit, CarController& fresh) {
    // What the level set on the old car at its start or at the gate goes on with the new one.
    engine::vehicle::VehicleDamage* damage = fresh.vehicleDamage.Get();
    // The unit's default of -1 means no factor of its own, and the car then keeps the one it came
    // with.
    if (damage && unit.damageFactor > 0) damage->damageFactor = unit.damageFactor;
    if (CheckPointManagerJump* jump = unit.checkPointManagerJump.Get(); jump && jump->isJump && damage)
        damage->collisionIgnoreHeight = CheckPointManagerJump::kJumpIgnoreHeight;
    if (CheckPointManager* course = unit.checkPointManager.Get()) course->WatchCar(fresh);
}

float LevelManager::LevelScore() const {
    LevelUnit* u = currentUnit.Get();
    if (!u) return 0;
    using LT = LevelUnit::LevelType;
    switch (u->levelType) {
        case LT::CheckPoint:
        case LT::CheckPointTimeLimit:
            return gameTime;
        case LT::CheckPointJumpDistence:
            return u->checkPointManager ? u->checkPointManager->JumpDistence() : 0.0f;
        case LT::JumpDamage: {
            CarController* car = CarController::Instance();
            CarDamageController* d = car ? car->carDamageController.Get() : nullptr;
            // Damage is the lost share of health times 1000: a total health value of 0.25 scores
            // 750, an untouched car at 1.0 scores 0.
            return d ? (1.0f - d->TotalHealthValue()) * 1000.0f : 0.0f;
        }
        case LT::OtherDamage:
            return u->checkPointManagerOtherDestroy ? u->checkPointManagerOtherDestroy->TotalCurrentScore()
                                                    : 0.0f;
        case LT::OtherDestroyCount:
            return u->checkPointManagerDestroyCount
                       ? static_cast<float>(u->checkPointManagerDestroyCount->DestroyCount())
                       : 0.0f;
        case LT::Other:
            return 0;
    }
    return 0;
}

float LevelManager::liftTime() const {
    LevelUnit* u = currentUnit.Get();
    // With a limit of 60, 45 seconds played leave 15, and 63 leave 0 rather than -3.
    return u ? std::max(0.0f, u->timeLimit - gameTime) : 0.0f;
}

void SceneDataManager::MenuScene(bool GoMenu) {
    // Cleared before the load, so the new menu scene does not find the old page.
    if (GoMenu) GameCanvas::ClearMenuPage();
    engine::SceneManager::LoadScene("MenuScene");
}

void SceneDataManager::GameScene() {
    engine::SceneManager::LoadScene(LevelLauncher::kGameScene);
}
void SceneDataManager::CarRoom() {
    engine::SceneManager::LoadScene("ShowRoom");
}

}  // namespace Crashline
