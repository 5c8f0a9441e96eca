/*
 * Registers six button handlers by name and forwards four of them to the AdManager singleton. The
 * manager is looked up on each press, so a press made while there is none does nothing.
 */
#include "game/ads/ADTestPane.h"

#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"

namespace Crashline {

ENGINE_COMPONENT(ADTestPane) {
    // The registered names are plain strings, so renaming a C++ method leaves its string as it
    // was.
    t.Method("ShowInterstitial", &ADTestPane::ShowInterstitial)
        .Method("ShowVideo", &ADTestPane::ShowVideo)
        .Method("ShowSplash", &ADTestPane::ShowSplash)
        .Method("ShowReward", &ADTestPane::ShowReward)
        .Method("ShowBanner", &ADTestPane::ShowBanner)
        .Method("HideBanner", &ADTestPane::HideBanner);
}

void ADTestPane::ShowInterstitial() {
    if (AdManager* m = AdManager::Instance()) m->SetShowInterstitial(true);
}
void ADTestPane::ShowVideo() {
    if (AdManager* m = AdManager::Instance()) m->SetShowInterstitial(true);
}
void ADTestPane::ShowSplash() {
    if (AdManager* m = AdManager::Instance()) m->ShowSplashInterstitial();
}
void ADTestPane::ShowReward() {
    if (AdManager* m = AdManager::Instance()) m->SetShowEncouragedInterstitial(true);
}

}  // namespace Crashline
