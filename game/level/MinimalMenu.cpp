/*
 * Leads the player from a level list through a garage into the game scene. MinimalMenu fills a
 * column for each mode with buttons cloned from buttonProto; a click stores the level in
 * LevelConfig::currentLevelUnit and opens the garage. MinimalGarage reads that choice, works out
 * which car to show and keeps its index in shownIndex_. StartButton saves the index as the
 * selected car and loads the game scene, where LevelManager builds the stored level.
 */
#include "game/level/MinimalMenu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameText.h"

using Crashline::GameText::LevelTitle;
#include "game/level/LevelConfig.h"
#include "game/level/LevelManager.h"
#include "game/progress/PlayerDataManager.h"
#include "game/ui/SoundManager.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

ENGINE_COMPONENT(MinimalMenu) {
    t.Field("buttonProto", &MinimalMenu::buttonProto)
        .Field("storyColumn", &MinimalMenu::storyColumn)
        .Field("timeColumn", &MinimalMenu::timeColumn)
        .Field("transportationColumn", &MinimalMenu::transportationColumn)
        .Field("freeColumn", &MinimalMenu::freeColumn)
        .Field("continueButton", &MinimalMenu::continueButton)
        .Field("continueText", &MinimalMenu::continueText)
        .Field("rowHeight", &MinimalMenu::rowHeight)
        .Method("ContinueButton", &MinimalMenu::ContinueButton);
}
ENGINE_COMPONENT(MinimalGarage) {
    t.Field("levelText", &MinimalGarage::levelText)
        .Field("carNameText", &MinimalGarage::carNameText)
        .Method("StartButton", &MinimalGarage::StartButton)
        .Method("HomeButton", &MinimalGarage::HomeButton);
}

// A null unit is ignored, which covers ContinueButton without a choice and a list button whose
// reference no longer resolves. The choice is stored before the scene change, because the garage
// reads it in Start.
void MinimalMenu::Choose(LevelUnit* unit) {
    if (!unit) return;
    LevelConfig::currentLevelUnit = unit;
    SoundManager::ButtonSound();
    SceneDataManager::CarRoom();
}

void MinimalMenu::Start() {
    SoundManager::PlayBGM();
    LevelConfig* config = LevelConfig::Instance();
    if (!config || !buttonProto) {
        engine::Log::Warning("menu", "no level catalogue or button template: the level list stays empty");
        return;
    }
    // Must come before the buttons are made, since their names come from LevelKey and so from
    // levelID.
    config->NumberLevels();
    using LM = LevelUnit::LevelModel;
    const std::pair<LM, engine::GameObject*> columns[] = {{LM::Story, storyColumn.Get()},
                                                          {LM::Time, timeColumn.Get()},
                                                          {LM::Transportation, transportationColumn.Get()},
                                                          {LM::Free, freeColumn.Get()}};
    for (auto [model, column] : columns) {
        // A mode without a column is left out, and the others are still built.
        if (!column) continue;
        int row = 0;
        for (LevelUnit* unit : config->ListOf(model)) {
            if (!unit) continue;
            engine::GameObject* b = engine::Instantiate(buttonProto.Get(), column->GetTransform(), false);
            if (!b) continue;
            b->SetName(unit->LevelKey());
            // Lets the template itself stay inactive in the scene while its copies show.
            b->SetActive(true);
            // Rows go downwards from the top: with a rowHeight of 80 the buttons sit at 0, -80 and
            // -160.
            if (auto* rt = b->GetComponent<engine::ui::RectTransform>())
                rt->anchoredPosition = {0, -rowHeight * row};
            if (auto* text = b->GetComponentInChildren<engine::ui::Text>(true))
                text->text = LevelTitle(*unit);
            if (auto* button = b->GetComponent<engine::ui::Button>()) {
                // The handler keeps its own copy of the reference, because the loop variable is
                // gone by the time of the click.
                engine::Ref<LevelUnit> ref(unit);
                button->onClick.Add([ref] { Choose(ref.Get()); }, this);
            }
            // Counts only buttons really made, so a skipped unit leaves no gap and the column
            // height below matches: three buttons of 80 make 240.
            ++row;
        }
        // The list is as tall as its buttons, so a scroll view around it scrolls to the last one.
        if (auto* rt = column->GetComponent<engine::ui::RectTransform>())
            rt->sizeDelta = {rt->sizeDelta.x, rowHeight * static_cast<float>(row)};
    }
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    // The continue button shows only when a level was chosen before, for example on the way back
    // from the garage.
    if (continueButton) continueButton->SetActive(chosen != nullptr);
    if (chosen && continueText)
        continueText->text = GameText::Text(GameText::ContinueLevel) + LevelTitle(*chosen);
}

void MinimalMenu::ContinueButton() {
    Choose(LevelConfig::currentLevelUnit.Get());
}

void MinimalGarage::Start() {
    SoundManager::PlayBGM();
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    if (levelText) levelText->text = chosen ? LevelTitle(*chosen) : std::string();
    CarConfig* cars = CarConfig::Instance();
    if (!cars || cars->carInfoList.empty()) return;
    // The list is not empty here, so last is at least 0 and the clamp range is valid. With five
    // cars last is 4: a saved ID of 9 becomes 4, and a negative one becomes 0. CarIndexForLevel
    // then has the final say, as a cargo level may need another car.
    int last = static_cast<int>(cars->carInfoList.size()) - 1;
    bool cargoLevel = chosen && chosen->levelModel == LevelUnit::LevelModel::Transportation;
    // Past the end of the catalogue: the last car.
    shownIndex_ = cars->CarIndexForLevel(cargoLevel, std::clamp(PlayerDataManager::SelectCarID(), 0, last));
    // shownIndex_ is already set, so a car without a show template leaves the stage empty but can
    // still be started with.
    CarInfo* info = cars->carInfoList[static_cast<size_t>(shownIndex_)].Get();
    engine::GameObject* proto = info ? info->CarShowProto() : nullptr;
    if (!proto) return;
    if (carNameText) carNameText->text = GameText::Text(info->showName);
    engine::GameObject* car = engine::Instantiate(proto);
    if (!car) return;
    showCar = car;
    CarController* controller = car->GetComponent<CarController>();
    if (controller) CarController::SetNew(controller);
    // The show car stands at the origin, raised by 0.6 plus its wheel distance: a distance of 0.4
    // puts it at height 1.0, turned by 90 degrees.
    float lift = controller ? controller->WheelDistence() : 0.0f;
    car->GetTransform()->SetPositionAndRotation(engine::Vector3::Up() * (0.6f + lift),
                                                engine::Quaternion::Euler(0, 90, 0));
}

void MinimalGarage::StartButton() {
    SoundManager::ButtonSound();
    // Saves the car on show, which can differ from the earlier selection after clamping or on a
    // cargo level. A negative index leaves the saved selection as it is.
    if (shownIndex_ >= 0) PlayerDataManager::SetSelectCarID(shownIndex_);
    SceneDataManager::GameScene();
}

void MinimalGarage::HomeButton() {
    SoundManager::ButtonSound();
    // Passing false keeps the remembered menu page. The chosen level is not cleared either, so the
    // menu can offer to continue with it.
    SceneDataManager::MenuScene(false);
}

}  // namespace Crashline
