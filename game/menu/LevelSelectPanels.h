#pragma once
// The level pages of the menu: a grid of tiles (three columns, scrolled) for the challenge
// levels and for the two careers, each tile with its lock, best cup and best time, and the
// skip-level video button on the first locked tile.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelUnit.h"

namespace Crashline {

class StoryLevelSelectUnit;
class TimeLevelSelectUnit;

/// How far a page is scrolled to show the player's current row: the row above it at the top.
float LevelPageScroll(float cellHeight, float spacingY, int passed);
/// Rows of a three-column grid.
int LevelPageRows(int tiles);

class StoryModelPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> unitClone;
    engine::Ref<engine::ui::GridLayoutGroup> grid;
    engine::Ref<engine::ui::RectTransform> gridRect;
    std::vector<engine::Ref<engine::GameObject>> otherUnit;
    std::vector<engine::Ref<StoryLevelSelectUnit>> unitList;

    /// Re-initialises every tile from its level (after a progress change).
    void UpdateLevel();

  protected:
    void OnEnable() override;

  private:
    bool built_ = false;
};

class TimeModelPanel : public engine::Behaviour {
  public:
    enum class SpecialMode { Time = 0, Transportation = 1 };

    engine::Ref<engine::GameObject> unitClone;
    engine::Ref<engine::ui::GridLayoutGroup> grid;
    engine::Ref<engine::ui::RectTransform> gridRect;
    std::vector<engine::Ref<engine::GameObject>> otherUnit;
    std::vector<engine::Ref<TimeLevelSelectUnit>> unitList;
    SpecialMode specialMode = SpecialMode::Time;

    void UpdateLevel();
    /// TimeLevelPassed or TransportationLevelPassed by specialMode.
    int Passed() const;

  protected:
    void OnEnable() override;

  private:
    bool built_ = false;
};

class StoryLevelSelectUnit : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Image> backImage;
    engine::Ref<engine::ui::Image> cupImage;
    engine::Ref<engine::GameObject> videoButton;
    /// 0 locked, 1 open.
    std::vector<engine::Asset<engine::Sprite>> backSprites = std::vector<engine::Asset<engine::Sprite>>(2);
    engine::Ref<LevelUnit> currentUnit;
    bool isLock = false;

    void Init(LevelUnit* unit);
    void TouchButton();
};

class TimeLevelSelectUnit : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::ui::Image> backImage;
    engine::Ref<engine::ui::Image> cupImage;
    engine::Ref<engine::GameObject> videoButton;
    std::vector<engine::Asset<engine::Sprite>> backSprites = std::vector<engine::Asset<engine::Sprite>>(2);
    TimeModelPanel::SpecialMode specialMode = TimeModelPanel::SpecialMode::Time;
    bool isLock = false;
    engine::Ref<LevelUnit> currentUnit;

    void Init(LevelUnit* unit);
    void TouchButton();
};

}  // namespace Crashline
