#pragma once
// LevelUnit: the root component of a level template. It says where the car starts, which
// mode the level belongs to, its time limit and cups, and — from the objective managers it
// contains — what kind of objective it has. It holds the level's stored records.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Crashline {

class CarController;
class CheckPointManager;
class CheckPointManagerJump;
class CheckPointManagerOtherDestroy;
class CheckPointManagerDestroyCount;
class DiamondCreater;

struct CupInfo {
    float score = 0;  ///< a time in seconds for the two time types, else a score
    int coins = 0;
};

class LevelUnit : public engine::Behaviour {
  public:
    enum class LevelModel { Story = 0, Time = 1, Transportation = 2, Free = 3 };
    enum class LevelType {
        CheckPoint = 0,
        CheckPointTimeLimit = 1,
        CheckPointJumpDistence = 2,
        JumpDamage = 3,
        OtherDamage = 4,
        OtherDestroyCount = 5,
        Other = 6
    };

    engine::Ref<engine::Transform> startPoint;
    std::string levelName;
    std::string levelMission;
    float damageFactor = -1;
    float timeLimit = 60;
    bool isTimeLimit = true;
    bool hideAccelBrake = false;
    std::array<CupInfo, 3> cupInfos;
    engine::Ref<engine::Transform> startCameraTarget;
    int levelID = 0;
    LevelModel levelModel = LevelModel::Story;
    LevelType levelType = LevelType::Other;
    engine::Ref<CheckPointManager> checkPointManager;
    engine::Ref<CheckPointManagerJump> checkPointManagerJump;
    engine::Ref<CheckPointManagerOtherDestroy> checkPointManagerOtherDestroy;
    engine::Ref<CheckPointManagerDestroyCount> checkPointManagerDestroyCount;
    engine::Ref<DiamondCreater> diamondCreater;
    bool haveInit = false;

    /// Once: spawns the car, then decides the level type.
    void Init();
    CarController* CreateCar();
    void CheckLevelType();
    std::string GetScoreString(float value) const;
    std::string GetScoreUIString(float value) const;

    /// Mode name and 1-based levelID: "Story1", "Time3", "Free1".
    std::string LevelKey() const;
    float BestScore() const;
    void SetBestScore(float v) const;
    /// 3.4028235e38 until a time is stored.
    float BestTime() const;
    void SetBestTime(float v) const;
    int BestCupLevel() const;
    void SetBestCupLevel(int v) const;
    std::string HistoryBestPath() const;
    void SetHistoryBestPath(const std::string& v) const;
    std::string HistoryBestCarKey() const;
    void SetHistoryBestCarKey(const std::string& v) const;
    /// "HistoryBestDamage" + key: when the best run's car lost its parts (the ghost's damage).
    std::string HistoryBestDamage() const;
    void SetHistoryBestDamage(const std::string& v) const;
    /// The first-play flag "PlayLevel" + key.
    bool PlayLevel() const;
    void SetPlayLevel(bool v) const;
    /// The score is a time (lower is better).
    bool BestIsTime() const;
    /// Whether the level has a key of its own (a listed level, levelID 1 or more); the record
    /// writers do nothing without one.
    bool HasRecords() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    mutable bool warnedNoKey_ = false;
};

const char* LevelModelName(LevelUnit::LevelModel model);

}  // namespace Crashline
