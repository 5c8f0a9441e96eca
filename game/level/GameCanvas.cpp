#include "game/level/GameCanvas.h"

#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/progress/MenuCanvas.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

ENGINE_COMPONENT(HudPane) {
    t.Field("accelButton", &HudPane::accelButton).Field("brakeButton", &HudPane::brakeButton);
}
ENGINE_COMPONENT(GamePanel) { t.Field("hudPane", &GamePanel::hudPane); }
ENGINE_COMPONENT(OverPanel) {
    t.Field("showDelayTime", &OverPanel::showDelayTime).Field("startNotHideGameUI", &OverPanel::startNotHideGameUI);
}
ENGINE_COMPONENT(GameCanvas) {
    t.Field("startPanel", &GameCanvas::startPanel).Field("gamePanel", &GameCanvas::gamePanel).Field("overPanel", &GameCanvas::overPanel);
}

void HudPane::HideAccelBrake() {
    accelBrakeHidden = true;
    if (accelButton) accelButton->SetActive(false);
    if (brakeButton) brakeButton->SetActive(false);
}

void HudPane::OnDisable() {
    CarController* car = CarController::Instance();
    if (!car || !car->carInput) return;
    car->carInput->steerValue = 0;
    car->carInput->accelValue = 0;
}

void GamePanel::HideUI() {
    if (HudPane* hud = hudPane.Get()) hud->GetGameObject()->SetActive(false);
}

void OverPanel::Show(bool win) {
    if (shown || pending_) return;
    isWin = win;
    pending_ = true;
    showAt_ = engine::Time::UnscaledNow() + showDelayTime;
}

void OverPanel::Tick() {
    if (!pending_ || engine::Time::UnscaledNow() < showAt_) return;
    pending_ = false;
    shown = true;
    GetGameObject()->SetActive(true);
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas && canvas->gamePanel && !startNotHideGameUI) canvas->gamePanel->GetGameObject()->SetActive(false);
}

void GameCanvas::Update() {
    if (OverPanel* o = overPanel.Get()) o->Tick();
}

bool GameCanvas::GamePanelActive() {
    GameCanvas* c = Instance();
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

void GameCanvas::ClearMenuPage() { MenuCanvas::LastPageName.clear(); }

}  // namespace Crashline
