/*
 * Switches the menu's pages and carries the open level page across a scene change. EnterGameScene
 * records the active page's object name in the static LastPageName before leaving, and the next
 * canvas looks that name up in OnEnable, reopens the page and forgets the name. Pages are handled
 * as game objects, so panels of different types fit in one list.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelManager.h"
#include "game/progress/LevelSelectPanels.h"
#include "game/progress/MenuCanvas.h"
#include "game/progress/MenuPanels.h"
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

namespace {
// Gives null for a reference that is not set, so the loops over pages can skip panels a scene does
// not have.
template <class C>
engine::GameObject* PageOf(const engine::Ref<C>& page) {
    C* c = page.Get();
    return c ? c->GetGameObject() : nullptr;
}
bool Active(engine::GameObject* go) {
    return go && go->ActiveSelf();
}
}  // namespace

void MenuCanvas::HideAll() {
    // topPanel is left out, so it stays visible when OnEnable swaps pages; EnterGameScene hides it
    // separately.
    for (engine::GameObject* page :
         {PageOf(modelPanel), PageOf(careerPanel), PageOf(storyModelPanel), PageOf(timeModelPanel),
          PageOf(transportationModelPanel), PageOf(setPanel)})
        if (page) page->SetActive(false);
}

void MenuCanvas::CheckLastPage() {
    for (engine::GameObject* page :
         {PageOf(storyModelPanel), PageOf(timeModelPanel), PageOf(transportationModelPanel)}) {
        // The first active page wins. If no level page is active, LastPageName keeps whatever it
        // held.
        if (Active(page)) {
            LastPageName = page->Name();
            return;
        }
    }
}

void MenuCanvas::EnterGameScene() {
    // Must run before HideAll: once the pages are inactive, there is no open page left to record.
    CheckLastPage();
    HideAll();
    if (engine::GameObject* top = PageOf(topPanel)) top->SetActive(false);
    SceneDataManager::CarRoom();
}

engine::Asset<engine::Sprite> MenuCanvas::CupSprite(int cups) const {
    // Without this the upper bound below would be -1, an invalid range for clamp. With four
    // sprites, 7 cups gives index 3 and -1 gives index 0.
    if (cupSprites.empty()) return {};
    const int i = std::clamp(cups, 0, static_cast<int>(cupSprites.size()) - 1);
    return cupSprites[static_cast<size_t>(i)];
}

void MenuCanvas::OnEnable() {
    // Music, the privacy popup and the page restore happen once per canvas, not each time it is
    // enabled again.
    if (opened_) return;
    opened_ = true;
    SoundManager::PlayBGM();
    if (PopupManager::Instance()) PopupManager::Instance()->ShowPrivacy();
    if (LastPageName.empty()) return;
    for (engine::GameObject* page :
         {PageOf(storyModelPanel), PageOf(timeModelPanel), PageOf(transportationModelPanel)}) {
        // Pages are hidden only after a match is found, so a name that fits none of them leaves
        // the scene's own starting page showing.
        if (page && page->Name() == LastPageName) {
            HideAll();
            page->SetActive(true);
            break;
        }
    }
    // Cleared whether or not a page matched, so the name serves one reopening only.
    LastPageName.clear();
}

}  // namespace Crashline
