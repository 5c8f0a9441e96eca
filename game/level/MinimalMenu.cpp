#include "game/level/MinimalMenu.h"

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
        .Method("StartButton", &MinimalGarage::StartButton)
        .Method("HomeButton", &MinimalGarage::HomeButton);
}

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
    config->NumberLevels();
    using LM = LevelUnit::LevelModel;
    const std::pair<LM, engine::GameObject*> columns[] = {{LM::Story, storyColumn.Get()},
                                                          {LM::Time, timeColumn.Get()},
                                                          {LM::Transportation, transportationColumn.Get()},
                                                          {LM::Free, freeColumn.Get()}};
    for (auto [model, column] : columns) {
        if (!column) continue;
        int row = 0;
        for (LevelUnit* unit : config->ListOf(model)) {
            if (!unit) continue;
            engine::GameObject* b = engine::Instantiate(buttonProto.Get(), column->GetTransform(), false);
            if (!b) continue;
            b->SetName(unit->LevelKey());
            b->SetActive(true);
            if (auto* rt = b->GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = {0, -rowHeight * row};
            if (auto* text = b->GetComponentInChildren<engine::ui::Text>(true)) text->text = LevelTitle(*unit);
            if (auto* button = b->GetComponent<engine::ui::Button>()) {
                engine::Ref<LevelUnit> ref(unit);
                button->onClick.Add([ref] { Choose(ref.Get()); }, this);
            }
            ++row;
        }
    }
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    if (continueButton) continueButton->SetActive(chosen != nullptr);
    if (chosen && continueText) continueText->text = GameText::ContinueLevel + LevelTitle(*chosen);
}

void MinimalMenu::ContinueButton() { Choose(LevelConfig::currentLevelUnit.Get()); }

void MinimalGarage::Start() {
    SoundManager::PlayBGM();
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    if (levelText) levelText->text = chosen ? LevelTitle(*chosen) : std::string();
}

void MinimalGarage::StartButton() {
    SoundManager::ButtonSound();
    LevelUnit* chosen = LevelConfig::currentLevelUnit.Get();
    if (chosen && chosen->levelModel == LevelUnit::LevelModel::Transportation)
        if (CarConfig* cars = CarConfig::Instance()) {
            int index = cars->LastTransportationCarIndex();
            if (index >= 0) PlayerDataManager::SetSelectCarID(index);
        }
    SceneDataManager::GameScene();
}

void MinimalGarage::HomeButton() {
    SoundManager::ButtonSound();
    SceneDataManager::MenuScene(false);
}

}  // namespace Crashline
