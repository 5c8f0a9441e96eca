#pragma once
// The level catalogue of the menu and game scenes, and the class-wide choice of the level to
// play (it outlives scene loads).
#include <string>
#include <vector>

#include "game/common/SingletonComponent.h"
#include "game/level/LevelUnit.h"

namespace Crashline {

/// A listed level. A template named by path is built when first asked for, so a scene that
/// plays one level does not build every level of the catalogue.
class LevelRef {
  public:
    LevelRef() = default;
    LevelRef(LevelUnit* unit) : unit_(unit), loaded_(true) {}
    /// A level template by resource path, not read yet.
    static LevelRef FromPath(std::string path);

    LevelUnit* Get() const;
    LevelUnit* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator LevelUnit*() const { return Get(); }
    /// Whether the entry names a level at all (without building it).
    bool Named() const { return !loaded_ ? !path_.empty() : unit_.Get() != nullptr; }
    /// The template path of a level not built yet, else "".
    const std::string& PendingPath() const { return path_; }
    engine::Ref<LevelUnit>& Loaded() { return unit_; }
    const engine::Ref<LevelUnit>& Loaded() const { return unit_; }

    /// The mode and 1-based place in its list (id < 0 keeps the template's), applied now if built
    /// and when built otherwise.
    void Number(LevelUnit::LevelModel model, int id) const;

  private:
    void Apply() const;

    mutable std::string path_;
    mutable engine::Ref<LevelUnit> unit_;
    mutable bool loaded_ = true;
    mutable bool numbered_ = false;
    mutable LevelUnit::LevelModel model_ = LevelUnit::LevelModel::Story;
    mutable int id_ = -1;
};

class LevelConfig : public Orvo::Template::SingletonComponent<LevelConfig> {
  public:
    std::vector<LevelRef> storyLevelList;
    std::vector<LevelRef> timeLevelList;
    std::vector<LevelRef> transportationLevelList;
    LevelRef freeLevel;

    /// The level template chosen to play.
    static engine::Ref<LevelUnit> currentLevelUnit;

    /// Sets levelModel and the 1-based levelID of every listed level (the free level keeps its ID);
    /// levels not built yet get theirs when they are.
    void NumberLevels();
    /// Numbers a level template loaded by another reference (a scene's own level) as its entry here.
    void NumberTemplate(const engine::GameObject* root);
    /// The listed level with this key ("Story3", "Free1"), numbering first; nullptr if none.
    /// Builds only the level it returns (and the free level for a "Free" key).
    LevelUnit* FindByKey(const std::string& key);
    /// The list of a mode (the free level alone for Free); builds that mode's levels.
    std::vector<LevelUnit*> ListOf(LevelUnit::LevelModel model) const;
    /// How many levels the mode lists, without building them.
    size_t CountOf(LevelUnit::LevelModel model) const;

  protected:
    void Start() override;
};

}  // namespace Crashline
