#pragma once
// The level catalogue of the menu and game scenes, and the class-wide choice of the level to
// play (it outlives scene loads).
#include <string>
#include <vector>

#include "game/common/SingletonComponent.h"
#include "game/level/LevelUnit.h"

namespace Crashline {

class LevelConfig : public Orvo::Template::SingletonComponent<LevelConfig> {
  public:
    std::vector<engine::Ref<LevelUnit>> storyLevelList;
    std::vector<engine::Ref<LevelUnit>> timeLevelList;
    std::vector<engine::Ref<LevelUnit>> transportationLevelList;
    engine::Ref<LevelUnit> freeLevel;

    /// The level template chosen to play.
    static engine::Ref<LevelUnit> currentLevelUnit;

    /// Sets levelModel and the 1-based levelID of every listed level (the free level keeps its ID).
    void NumberLevels();
    /// The listed level with this key ("Story3", "Free1"), numbering first; nullptr if none.
    LevelUnit* FindByKey(const std::string& key);
    /// The list of a mode (the free level alone for Free).
    std::vector<LevelUnit*> ListOf(LevelUnit::LevelModel model) const;

  protected:
    void Start() override;
};

}  // namespace Crashline
