/*
 * Builds the level pages of the menu and reacts to taps on their tiles. On first opening, a panel
 * numbers the levels, takes the list for its mode and lets BuildPage clone one tile per level;
 * each tile's Init then compares the level's number with the player's progress to set its lock,
 * texts, cup and video button. Tapping an open tile stores the level in LevelConfig and enters the
 * game, while a locked one can at most start its video. Tiles are kept in unitList so that
 * UpdateLevel can run Init again without cloning.
 */
#include "game/menu/LevelSelectPanels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"
#include "game/common/GameTool.h"
#include "game/level/LevelConfig.h"
#include "game/menu/MenuCanvas.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_ENUM(SpecialMode, TimeModelPanel::SpecialMode,
            {{TimeModelPanel::SpecialMode::Time, "Time"},
             {TimeModelPanel::SpecialMode::Transportation, "Transportation"}});

ENGINE_COMPONENT(StoryModelPanel) {
    t.Field("unitClone", &StoryModelPanel::unitClone)
        .Field("grid", &StoryModelPanel::grid)
        .Field("gridRect", &StoryModelPanel::gridRect)
        .Field("otherUnit", &StoryModelPanel::otherUnit);
}
ENGINE_COMPONENT(TimeModelPanel) {
    t.Field("unitClone", &TimeModelPanel::unitClone)
        .Field("grid", &TimeModelPanel::grid)
        .Field("gridRect", &TimeModelPanel::gridRect)
        .Field("otherUnit", &TimeModelPanel::otherUnit)
        .Field("specialMode", &TimeModelPanel::specialMode);
}
ENGINE_COMPONENT(StoryLevelSelectUnit) {
    t.Field("levelText", &StoryLevelSelectUnit::levelText)
        .Field("nameText", &StoryLevelSelectUnit::nameText)
        .Field("backImage", &StoryLevelSelectUnit::backImage)
        .Field("cupImage", &StoryLevelSelectUnit::cupImage)
        .Field("videoButton", &StoryLevelSelectUnit::videoButton)
        .Field("backSprites", &StoryLevelSelectUnit::backSprites)
        .Method("TouchButton", &StoryLevelSelectUnit::TouchButton);
}
ENGINE_COMPONENT(TimeLevelSelectUnit) {
    t.Field("levelText", &TimeLevelSelectUnit::levelText)
        .Field("timeText", &TimeLevelSelectUnit::timeText)
        .Field("backImage", &TimeLevelSelectUnit::backImage)
        .Field("cupImage", &TimeLevelSelectUnit::cupImage)
        .Field("videoButton", &TimeLevelSelectUnit::videoButton)
        .Field("backSprites", &TimeLevelSelectUnit::backSprites)
        .Field("specialMode", &TimeLevelSelectUnit::specialMode)
        .Method("TouchButton", &TimeLevelSelectUnit::TouchButton);
}

namespace {
const engine::Color kOpenText{1, 1, 1, 1};
const engine::Color kLockedText{0.55f, 0.58f, 0.62f, 1};

/// Clones the tile template for each level under the grid, moves the extra tiles after them,
/// sizes the scrolled content to the rows and scrolls to the player's row.
template <class Unit>
void BuildPage(engine::GameObject* unitClone, engine::ui::GridLayoutGroup* grid,
               engine::ui::RectTransform* gridRect,
               const std::vector<engine::Ref<engine::GameObject>>& otherUnit,
               const std::vector<LevelUnit*>& levels, int passed, std::vector<engine::Ref<Unit>>& unitList,
               const std::function<void(Unit*)>& prepare) {
    if (!unitClone || !grid) {
        engine::Log::Warning("menu", "a level page has no tile template or grid: it stays empty");
        return;
    }
    engine::Transform* parent = grid->GetGameObject()->GetTransform();
    for (LevelUnit* level : levels) {
        // Empty entries in the list get no tile and take no place in the grid.
        if (!level) continue;
        engine::GameObject* tile = engine::Instantiate(unitClone, parent, false);
        if (!tile) continue;
        tile->SetName(level->LevelKey());
        tile->GetTransform()->SetLocalScale(engine::Vector3::One());
        tile->SetActive(true);
        Unit* unit = tile->GetComponent<Unit>();
        if (!unit) continue;
        // Must come before Init: a career tile's Init reads specialMode to pick which progress
        // counter to compare with.
        if (prepare) prepare(unit);
        unit->Init(level);
        // Just the tiles that carry the unit component are collected; this list is what
        // UpdateLevel refreshes and what the row count below is based on.
        unitList.emplace_back(unit);
    }
    int extra = 0;
    for (const auto& other : otherUnit) {
        if (!other) continue;
        // Reparented after the level tiles are made, which puts these last in the grid; they count
        // towards the rows as well.
        other->GetTransform()->SetParent(parent, false);
        other->SetActive(true);
        ++extra;
    }
    if (!gridRect) return;
    const float cellHeight = grid->cellSize().y;
    const float spacingY = grid->spacing().y;
    const int rows = LevelPageRows(static_cast<int>(unitList.size()) + extra);
    // Each row takes a cell and one spacing: with cells of 200, spacing of 20 and 7 tiles in 3
    // rows the content is 660 high. The width is kept.
    gridRect->sizeDelta = {gridRect->sizeDelta().x, (cellHeight + spacingY) * static_cast<float>(rows)};
    gridRect->anchoredPosition = {gridRect->anchoredPosition().x,
                                  LevelPageScroll(cellHeight, spacingY, passed)};
}

void SetCup(engine::ui::Image* cupImage, LevelUnit* level, bool shown) {
    if (!cupImage) return;
    cupImage->GetGameObject()->SetActive(shown);
    if (!shown || !level) return;
    // If there is no menu or no sprite for the cup level, the image keeps the sprite it had.
    if (MenuCanvas* menu = MenuCanvas::Instance())
        if (auto sprite = menu->CupSprite(level->BestCupLevel())) cupImage->sprite = sprite;
}

void SetBack(engine::ui::Image* backImage, const std::vector<engine::Asset<engine::Sprite>>& sprites,
             bool open) {
    // Index 0 is the locked look and 1 the open one; a list of another size leaves the image
    // unchanged.
    if (backImage && sprites.size() == 2) backImage->sprite = sprites[open ? 1 : 0];
}

/// A locked tile whose video button is shown starts that button's video.
void TouchLocked(engine::GameObject* videoButton) {
    // Init shows the video button on one level at most per page, so a tap on the other locked
    // tiles does nothing beyond the click sound.
    if (!videoButton || !videoButton->ActiveInHierarchy()) return;
    if (auto* button = videoButton->GetComponent<engine::ui::Button>()) {
        // Both sets of handlers are run, the onClick listeners and the persistent calls, so that
        // the tap acts like a press on the button itself.
        button->onClick.Invoke();
        engine::ui::InvokePersistentCalls(button->onClickCalls, "onClick of " + videoButton->Name());
    }
}

void Choose(LevelUnit* level) {
    if (!level) return;
    // Stored before the scene change, and also read by the garage, which shows Start instead of
    // Select once a level is set.
    LevelConfig::currentLevelUnit = level;
    if (MenuCanvas* menu = MenuCanvas::Instance()) menu->EnterGameScene();
}
}  // namespace

float LevelPageScroll(float cellHeight, float spacingY, int passed) {
    // passed / 3 is the row of the next level, and one less keeps the row before it in view. With
    // cells of 200 and spacing of 20, 7 passed levels give 7 / 3 - 1 = 1 row, a scroll of 220; up
    // to 5 passed levels give 0, as the max stops a negative scroll.
    return std::max(0.0f, (cellHeight + spacingY) * static_cast<float>(passed / 3 - 1));
}

int LevelPageRows(int tiles) {
    // Adding 2 rounds up to whole rows of three: 6 tiles give 2 rows, 7 give 3 and none give 0. A
    // negative count is treated as 0.
    return (std::max(tiles, 0) + 2) / 3;
}

// ---- challenge page -----------------------------------------------------------------------

void StoryModelPanel::OnEnable() {
    if (built_) return;
    // Set before the catalogue is looked up, so the page is built at most once: reopening does not
    // clone the tiles again, and a missing catalogue is reported a single time.
    built_ = true;
    LevelConfig* config = LevelConfig::Instance();
    if (!config) {
        engine::Log::Warning("menu", "no level catalogue: the challenge page stays empty");
        return;
    }
    // Goes before the tiles are built, because Init reads levelID for the lock and the label.
    config->NumberLevels();
    BuildPage<StoryLevelSelectUnit>(unitClone.Get(), grid.Get(), gridRect.Get(), otherUnit,
                                    config->ListOf(LevelUnit::LevelModel::Story),
                                    PlayerDataManager::StoryLevelPassed(), unitList, nullptr);
}

void StoryModelPanel::UpdateLevel() {
    // Each tile is given its own level again, which makes it read the current progress and cup
    // anew.
    for (const auto& unit : unitList)
        if (unit) unit->Init(unit->currentUnit.Get());
}

void StoryLevelSelectUnit::Init(LevelUnit* unit) {
    if (!unit) return;
    currentUnit = unit;
    const int passed = PlayerDataManager::StoryLevelPassed();
    // Everything up to the level after the last passed one is open: with 4 passed, levels 1 to 5
    // are open and 6 onwards are locked.
    isLock = passed + 1 < unit->levelID;
    // A locked challenge tile hides its number but keeps its name, in the greyed colour.
    if (levelText) levelText->text = isLock ? std::string() : "#" + std::to_string(unit->levelID);
    if (nameText) {
        nameText->text = engine::Localization::Get(unit->levelName);
        nameText->color = isLock ? kLockedText : kOpenText;
    }
    SetBack(backImage.Get(), backSprites, !isLock);
    SetCup(cupImage.Get(), unit, !isLock);
    // This is the first locked level: with 4 passed, level 6 shows the button and level 7 does
    // not.
    if (videoButton) videoButton->SetActive(unit->levelID == passed + 2);
}

void StoryLevelSelectUnit::TouchButton() {
    SoundManager::ButtonSound();
    if (!isLock)
        Choose(currentUnit.Get());
    else
        TouchLocked(videoButton.Get());
}

// ---- career pages -------------------------------------------------------------------------

int TimeModelPanel::Passed() const {
    // Any mode other than Transportation counts as Time, here and in the tile's Init; the two must
    // agree, or the scroll position and the locks would follow different counters.
    return specialMode == SpecialMode::Transportation ? PlayerDataManager::TransportationLevelPassed()
                                                      : PlayerDataManager::TimeLevelPassed();
}

void TimeModelPanel::OnEnable() {
    if (built_) return;
    built_ = true;
    LevelConfig* config = LevelConfig::Instance();
    if (!config) {
        engine::Log::Warning("menu", "no level catalogue: the career page stays empty");
        return;
    }
    config->NumberLevels();
    const auto model = specialMode == SpecialMode::Transportation ? LevelUnit::LevelModel::Transportation
                                                                  : LevelUnit::LevelModel::Time;
    // Copied to a local so that the lambda captures the value and not the panel.
    const SpecialMode mode = specialMode;
    BuildPage<TimeLevelSelectUnit>(unitClone.Get(), grid.Get(), gridRect.Get(), otherUnit,
                                   config->ListOf(model), Passed(), unitList,
                                   [mode](TimeLevelSelectUnit* u) { u->specialMode = mode; });
}

void TimeModelPanel::UpdateLevel() {
    for (const auto& unit : unitList)
        if (unit) unit->Init(unit->currentUnit.Get());
}

void TimeLevelSelectUnit::Init(LevelUnit* unit) {
    if (!unit) return;
    currentUnit = unit;
    const int passed = specialMode == TimeModelPanel::SpecialMode::Transportation
                           ? PlayerDataManager::TransportationLevelPassed()
                           : PlayerDataManager::TimeLevelPassed();
    // Same rule as on the challenge page, but against the counter of this tile's mode, so progress
    // in one career does not open levels in the other.
    isLock = passed + 1 < unit->levelID;
    if (levelText) levelText->text = "#" + std::to_string(unit->levelID);
    if (timeText) {
        const float best = unit->BestTime();
        // A best time of 100000 or more is not printed as it stands but shown as a time of zero.
        timeText->text = GameTool::TimeToString(best < 100000.0f ? best : 0.0f);
        timeText->color = isLock ? kLockedText : kOpenText;
    }
    SetBack(backImage.Get(), backSprites, !isLock);
    SetCup(cupImage.Get(), unit, !isLock);
    if (videoButton) videoButton->SetActive(unit->levelID == passed + 2);
}

void TimeLevelSelectUnit::TouchButton() {
    SoundManager::ButtonSound();
    // The lock is the one worked out by the last Init, so after progress changes UpdateLevel has
    // to run before a newly opened tile can be entered.
    if (!isLock)
        Choose(currentUnit.Get());
    else
        TouchLocked(videoButton.Get());
}

}  // namespace Crashline
