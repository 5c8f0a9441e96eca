/*
 * Switches the menu's pages and keeps the player's place across a trip into a level.
 * EnterGameScene stores the active level page's object name, hides the menu and opens the garage.
 * When a canvas is next enabled for the first time, OnEnable reopens the page with that name and
 * clears it.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelManager.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/menu/MenuCanvas.h"
#include "game/menu/MenuPanels.h"
#include "game/menu/ScreenHelpers.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(MenuCanvas) {
    t.Field("modelPanel", &MenuCanvas::modelPanel)
        .Field("careerPanel", &MenuCanvas::careerPanel)
        .Field("storyModelPanel", &MenuCanvas::storyModelPanel)
        .Field("timeModelPanel", &MenuCanvas::timeModelPanel)
        .Field("transportationModelPanel", &MenuCanvas::transportationModelPanel)
        .Field("setPanel", &MenuCanvas::setPanel)
        .Field("topPanel", &MenuCanvas::topPanel)
        .Field("cupSprites", &MenuCanvas::cupSprites);
}

using screen::IsShown;
using screen::ObjectOf;

void MenuCanvas::HideAll() {
    for (engine::GameObject* page :
         {ObjectOf(modelPanel), ObjectOf(careerPanel), ObjectOf(storyModelPanel), ObjectOf(timeModelPanel),
          ObjectOf(transportationModelPanel), ObjectOf(setPanel)})
        if (page) page->SetActive(false);
}

void MenuCanvas::CheckLastPage() {
    for (engine::GameObject* page :
         {ObjectOf(storyModelPanel), ObjectOf(timeModelPanel), ObjectOf(transportationModelPanel)}) {
        if (IsShown(page)) {
            LastPageName = page->Name();
            return;
        }
    }
}

void MenuCanvas::EnterGameScene() {
    // Must run before HideAll: once the pages are inactive, CheckLastPage finds none shown and the
    // name would not be stored.
    CheckLastPage();
    HideAll();
    if (engine::GameObject* top = ObjectOf(topPanel)) top->SetActive(false);
    SceneDataManager::CarRoom();
}

engine::Asset<engine::Sprite> MenuCanvas::CupSprite(int cups) const {
    if (cupSprites.empty()) return {};
    // With four sprites, 5 cups gives index 3 and -1 gives 0. The empty check above keeps the
    // upper bound from becoming -1.
    const int i = std::clamp(cups, 0, static_cast<int>(cupSprites.size()) - 1);
    return cupSprites[static_cast<size_t>(i)];
}

void MenuCanvas::OnEnable() {
    // Re-enabling the same canvas must not ask for the music and the privacy popup again.
    if (opened_) return;
    opened_ = true;
    SoundManager::PlayBGM();
    if (PopupManager::Instance()) PopupManager::Instance()->ShowPrivacy();
    if (LastPageName.empty()) return;
    for (engine::GameObject* page :
         {ObjectOf(storyModelPanel), ObjectOf(timeModelPanel), ObjectOf(transportationModelPanel)}) {
        if (page && page->Name() == LastPageName) {
            HideAll();
            page->SetActive(true);
            break;
        }
    }
    // Cleared even when no page matched, so an outdated name is tried only once.
    LastPageName.clear();
}

}  // namespace Crashline
