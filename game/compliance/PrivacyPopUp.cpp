/*
 * Keeps consent in two places: a saved integer that outlives the run, and isAgree, which holds for
 * this run only. Accepting the popup and finding stored consent in Show both end in ToAgree.
 */
#include "game/compliance/PrivacyPopUp.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/services/SDKManager.h"
#include "game/services/TMSDKCanvas.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

bool PrivacyPopUp::isAgree = false;
// Clears only the flag of the run; the stored consent is untouched.
static engine::ProcessStateHook g_reset([] { PrivacyPopUp::isAgree = false; });

ENGINE_COMPONENT(PrivacyPopUp) {
    t.Method("OKButton", &PrivacyPopUp::OKButton).Method("CancleButton", &PrivacyPopUp::CancleButton);
}

bool PrivacyPopUp::HaveAgree() {
    return engine::PlayerPrefs::GetInt(kHaveAgreeKey, 0) != 0;
}

void PrivacyPopUp::SetHaveAgree(bool agreed) {
    engine::PlayerPrefs::SetInt(kHaveAgreeKey, agreed ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void PrivacyPopUp::Show() {
    TMSDKCanvas* canvas = TMSDKCanvas::Instance();
    if (!canvas) return;
    if (HaveAgree()) {
        ToAgree();
        return;
    }
    // The popup already exists on the canvas and is merely switched on.
    if (engine::GameObject* popup = canvas->privacyPopUp.Get()) popup->SetActive(true);
}

void PrivacyPopUp::ToAgree() {
    if (!isAgree) isAgree = true;
    // Called even when isAgree was already set, so repeated calls to ToAgree reach StartServices
    // each time.
    SDKManager::StartServices();
}

void PrivacyPopUp::OKButton() {
    // Stored before the services start, so HaveAgree is already true for them.
    SetHaveAgree(true);
    GetGameObject()->SetActive(false);
    SoundManager::ButtonSound();
    ToAgree();
}

void PrivacyPopUp::CancleButton() {
    engine::Log::Info("compliance", "privacy consent declined; the game quits");
    engine::Application::Quit();
}

}  // namespace Crashline
