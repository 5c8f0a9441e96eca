/*
 * Gives the run code static access to the game scene's panels through the canvas singleton. The
 * lookups return null or false when the canvas or a panel is missing, so callers need no canvas of
 * their own but must check the pointers they get.
 */
#include "game/level/GameCanvas.h"

#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/level/LevelHooks.h"
#include "game/profile/MenuMemory.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(GameCanvas) {
    t.Field("rectSelf", &GameCanvas::rectSelf)
        .Field("startPanel", &GameCanvas::startPanel)
        .Field("gameStartPanel", &GameCanvas::gameStartPanel)
        .Field("gamePanel", &GameCanvas::gamePanel)
        .Field("overPanel", &GameCanvas::overPanel)
        .Method("ShowAD", &GameCanvas::ShowAD);
}

// The level scene plays no music: the car's own sounds carry it.
void GameCanvas::Start() {
    SoundManager::StopBGM();
}

void GameCanvas::ShowAD() {
    AdManager::ShowOverAD();
}

bool GameCanvas::GamePanelActive() {
    GameCanvas* c = Instance();
    // A panel that is itself active still counts as inactive while a parent object is switched
    // off.
    return c && c->gamePanel && c->gamePanel->GetGameObject()->ActiveInHierarchy();
}

HudPane* GameCanvas::Hud() {
    GameCanvas* c = Instance();
    return c && c->gamePanel ? c->gamePanel->hudPane.Get() : nullptr;
}

OverPanel* GameCanvas::Over() {
    GameCanvas* c = Instance();
    return c ? c->overPanel.Get() : nullptr;
}

void GameCanvas::ShowResults(bool win) {
    if (OverPanel* o = Over()) o->Show(win);
}

void GameCanvas::ClearMenuPage() {
    MenuMemory::lastPageName.clear();
}

}  // namespace Crashline
