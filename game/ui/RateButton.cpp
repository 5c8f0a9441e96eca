/*
 * Offers a direct way to the rating link, using the record held by PopupManager. Start decides
 * visibility once, so that record has to be there by then for the button to stay.
 */
#include "game/ui/RateButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/services/InterfaceManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/TipPanel.h"

namespace Crashline {

ENGINE_COMPONENT(RateButton) {
    t.Method("ToRate", &RateButton::ToRate);
}

void RateButton::Start() {
    const TamselInterface* record = PopupManager::CurrentRecord();
    bool show = !InterfaceManager::IsFakeGame() && record && record->comment_ctrl_switch != 0;
    if (!show) GetGameObject()->SetActive(false);
}

void RateButton::ToRate() {
    const TamselInterface* record = PopupManager::CurrentRecord();
    if (record && !record->comment_download_link.empty()) TipPanel::OpenLink(record->comment_download_link);
    // Shares the flag with PopupManager, so ToShowRate stops counting after a press here.
    engine::PlayerPrefs::SetInt(PopupManager::kHaveRate, 1);
    engine::PlayerPrefs::Save();
}

}  // namespace Crashline
