/*
 * Sets a level up, formats its scores and stores its records. Init spawns the car and then derives
 * levelType from the objective managers among the children; the score texts and BestIsTime depend
 * on that type, so they need Init to have run. Start applies the level's settings to the car and
 * the HUD. Records live in PlayerPrefs under a prefix plus LevelKey, so levelModel and levelID
 * must be final before they are used. Readers return a default for an absent entry, while writers
 * ask HasRecords first.
 */
#include "game/level/LevelUnit.h"

#include <cfloat>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "game/common/GameTool.h"
#include "game/level/CheckPointManager.h"
#include "game/level/DiamondCreater.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameText.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"

namespace Crashline {

using LM = LevelUnit::LevelModel;
using LT = LevelUnit::LevelType;
ENGINE_ENUM(
    LevelModel, LM,
    {{LM::Story, "Story"}, {LM::Time, "Time"}, {LM::Transportation, "Transportation"}, {LM::Free, "Free"}});
ENGINE_ENUM(LevelType, LT,
            {{LT::CheckPoint, "CheckPoint"},
             {LT::CheckPointTimeLimit, "CheckPointTimeLimit"},
             {LT::CheckPointJumpDistence, "CheckPointJumpDistence"},
             {LT::JumpDamage, "JumpDamage"},
             {LT::OtherDamage, "OtherDamage"},
             {LT::OtherDestroyCount, "OtherDestroyCount"},
             {LT::Other, "Other"}});

ENGINE_RECORD(CupInfo) {
    t.Field("score", &CupInfo::score).Field("coins", &CupInfo::coins);
}

// levelType and the manager references are not listed, because CheckLevelType works them out from
// the children at run time.
ENGINE_COMPONENT(LevelUnit) {
    t.Field("startPoint", &LevelUnit::startPoint)
        .Field("levelName", &LevelUnit::levelName)
        .Field("levelMission", &LevelUnit::levelMission)
        .Field("damageFactor", &LevelUnit::damageFactor)
        .Field("timeLimit", &LevelUnit::timeLimit)
        .Field("isTimeLimit", &LevelUnit::isTimeLimit)
        .Field("hideAccelBrake", &LevelUnit::hideAccelBrake)
        .Field("cupInfos", &LevelUnit::cupInfos)
        .Field("startCameraTarget", &LevelUnit::startCameraTarget)
        .Field("levelID", &LevelUnit::levelID)
        .Field("levelModel", &LevelUnit::levelModel);
}

// These names become part of the record keys, so changing one would cut a mode off from its stored
// records. A value outside the enum falls through the switch and counts as Story.
const char* LevelModelName(LevelUnit::LevelModel model) {
    switch (model) {
        case LM::Story:
            return "Story";
        case LM::Time:
            return "Time";
        case LM::Transportation:
            return "Transportation";
        case LM::Free:
            return "Free";
    }
    return "Story";
}

void LevelUnit::Awake() {
    Init();
}

// Reached both from Awake and from LevelManager::CreateLevel. The flag is set before the work, so
// a nested or second call cannot spawn another car.
void LevelUnit::Init() {
    if (haveInit) return;
    haveInit = true;
    CreateCar();
    CheckLevelType();
}

// Takes the catalogue's current car and falls back to LevelManager's testCar. The result is null
// when there is no template, when the spawn fails or when the spawned object has no CarController,
// so callers must check it. RepairCar uses it too, and then moves the car away from the start
// point.
CarController* LevelUnit::CreateCar() {
    engine::GameObject* proto = nullptr;
    if (CarConfig* config = CarConfig::Instance()) proto = config->CurrentCarProto();
    if (!proto)
        if (LevelManager* lm = LevelManager::Instance()) proto = lm->testCar.Get();
    if (!proto) {
        engine::Log::Warning("level", "{}: no car template to spawn", levelName);
        return nullptr;
    }
    engine::GameObject* car = engine::Instantiate(proto);
    if (!car) return nullptr;
    CarController* controller = car->GetComponent<CarController>();
    engine::Transform* anchor = startPoint ? startPoint.Get() : GetTransform();
    // Raises the car by its wheel distance above the anchor: an anchor at height 2 and a distance
    // of 0.5 put it at 2.5. Without a controller it sits at the anchor itself.
    float lift = controller ? controller->WheelDistence() : 0.0f;
    car->GetTransform()->SetPositionAndRotation(anchor->Position() + engine::Vector3::Up() * lift,
                                                anchor->Rotation());
    return controller;
}

void LevelUnit::CheckLevelType() {
    checkPointManager = GetComponentInChildren<CheckPointManager>();
    checkPointManagerJump = GetComponentInChildren<CheckPointManagerJump>();
    checkPointManagerOtherDestroy = GetComponentInChildren<CheckPointManagerOtherDestroy>();
    checkPointManagerDestroyCount = GetComponentInChildren<CheckPointManagerDestroyCount>();
    diamondCreater = GetComponentInChildren<DiamondCreater>();
    // The order is a priority: a level that holds both a CheckPointManager and a
    // CheckPointManagerJump is a checkpoint level. Within that branch JumpDistence overrides the
    // timed choice, so such a level is CheckPointJumpDistence even with isTimeLimit set.
    if (checkPointManager) {
        levelType = isTimeLimit ? LT::CheckPointTimeLimit : LT::CheckPoint;
        if (checkPointManager->specialType == CheckPointManager::SpecialType::JumpDistence)
            levelType = LT::CheckPointJumpDistence;
    } else if (checkPointManagerJump) {
        levelType = LT::JumpDamage;
    } else if (checkPointManagerOtherDestroy) {
        levelType = LT::OtherDamage;
    } else if (checkPointManagerDestroyCount) {
        levelType = LT::OtherDestroyCount;
    } else {
        levelType = LT::Other;
    }
}

void LevelUnit::Start() {
    CarController* car = CarController::Instance();
    // Init has spawned the car by now. The default of -1 leaves the car's own factor alone; a car
    // that later replaces a wreck gets the level's factor from HandOverToRepairedCar.
    if (damageFactor > 0 && car && car->vehicleDamage) car->vehicleDamage->damageFactor = damageFactor;
    if (hideAccelBrake)
        if (HudPane* hud = GameCanvas::Hud()) hud->HideAccelBrake();
}

// Turns a raw LevelScore value into text by level type. The casts drop the fraction, so a jump of
// 12.9 reads "12m". JumpDamage, OtherDamage and Other share the points format in the default case.
std::string LevelUnit::GetScoreString(float value) const {
    switch (levelType) {
        case LT::CheckPoint:
        case LT::CheckPointTimeLimit:
            return GameTool::TimeToString(value);
        case LT::CheckPointJumpDistence:
            return std::to_string(static_cast<int>(value)) + "m";
        case LT::OtherDestroyCount:
            if (checkPointManagerDestroyCount)
                return checkPointManagerDestroyCount->FormatScore(static_cast<int>(value));
            return std::to_string(static_cast<int>(value));
        default:
            return GameText::Format(GameText::Points, static_cast<int>(value));
    }
}

// Puts the value into a phrase for its level type, unlike the bare value from GetScoreString.
// Count levels have no phrase here and reuse that method.
std::string LevelUnit::GetScoreUIString(float value) const {
    switch (levelType) {
        case LT::CheckPoint:
        case LT::CheckPointTimeLimit:
            return GameText::Format(GameText::FinishWithin, GameTool::TimeToString(value));
        case LT::CheckPointJumpDistence:
            return GameText::Format(GameText::JumpOver, static_cast<int>(value));
        case LT::OtherDestroyCount:
            return GetScoreString(value);
        default:
            return GameText::Format(GameText::ScorePoints, static_cast<int>(value));
    }
}

// Each record key below ends with this string, so a change to its format would orphan records
// already stored.
std::string LevelUnit::LevelKey() const {
    return std::string(LevelModelName(levelModel)) + std::to_string(levelID);
}

namespace {
using engine::PlayerPrefs;
}

bool LevelUnit::HasRecords() const {
    if (levelID >= 1) return true;
    // A level that no list numbered (a scene's own level played without a choice) has no key
    // of its own: writing under "Story0" would only leave stray records behind.
    if (!warnedNoKey_) {
        // Mutable, so that this const check can limit the warning to one for each unit object,
        // however often a writer asks.
        warnedNoKey_ = true;
        engine::Log::Warning("level", "{}: not a listed level; its records are not stored", levelName);
    }
    return false;
}

// Readers do not ask HasRecords: an unnumbered Story level looks up "BestScoreStory0", which the
// writers refuse to create, and so gets the default.
float LevelUnit::BestScore() const {
    return PlayerPrefs::GetFloat("BestScore" + LevelKey(), 0.0f);
}
// The writers below follow this pattern: without a key nothing is written, and Save follows each
// change so that it does not wait for a later save.
void LevelUnit::SetBestScore(float v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetFloat("BestScore" + LevelKey(), v);
    PlayerPrefs::Save();
}
float LevelUnit::BestTime() const {
    return PlayerPrefs::GetFloat("BestTime" + LevelKey(), FLT_MAX);
}
void LevelUnit::SetBestTime(float v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetFloat("BestTime" + LevelKey(), v);
    PlayerPrefs::Save();
}
int LevelUnit::BestCupLevel() const {
    return PlayerPrefs::GetInt("BestCupLevel" + LevelKey(), 0);
}
void LevelUnit::SetBestCupLevel(int v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetInt("BestCupLevel" + LevelKey(), v);
    PlayerPrefs::Save();
}
// Empty when no run is stored. Path, car key and damage are separate entries, so a caller that
// records a new best must write all three, or they describe different runs.
std::string LevelUnit::HistoryBestPath() const {
    return PlayerPrefs::GetString("HistoryBestPath" + LevelKey(), "");
}
void LevelUnit::SetHistoryBestPath(const std::string& v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetString("HistoryBestPath" + LevelKey(), v);
    PlayerPrefs::Save();
}
std::string LevelUnit::HistoryBestCarKey() const {
    return PlayerPrefs::GetString("HistoryBestCarKey" + LevelKey(), "");
}
void LevelUnit::SetHistoryBestCarKey(const std::string& v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetString("HistoryBestCarKey" + LevelKey(), v);
    PlayerPrefs::Save();
}
std::string LevelUnit::HistoryBestDamage() const {
    return PlayerPrefs::GetString("HistoryBestDamage" + LevelKey(), "");
}
void LevelUnit::SetHistoryBestDamage(const std::string& v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetString("HistoryBestDamage" + LevelKey(), v);
    PlayerPrefs::Save();
}
// Stored as an integer, since the setter writes 1 or 0; any other non-zero value also reads as
// true.
bool LevelUnit::PlayLevel() const {
    return PlayerPrefs::GetInt("PlayLevel" + LevelKey(), 0) != 0;
}
void LevelUnit::SetPlayLevel(bool v) const {
    if (!HasRecords()) return;
    PlayerPrefs::SetInt("PlayLevel" + LevelKey(), v ? 1 : 0);
    PlayerPrefs::Save();
}
// Has to name the same types for which LevelManager::LevelScore returns gameTime and
// GetScoreString formats a time; a new timed type must be added in all three places.
bool LevelUnit::BestIsTime() const {
    return levelType == LT::CheckPoint || levelType == LT::CheckPointTimeLimit;
}

}  // namespace Crashline
