/*
 * Wires the six advert panel buttons to XiaomiSDKMgr when the component starts and takes those
 * click handlers off again when it is destroyed, so a button that outlives the panel object keeps
 * none of its handlers.
 */
#include "game/channels/UIMgr.h"

#include "engine/serial/Reflect.h"
#include "game/channels/XiaomiSDKMgr.h"

namespace Crashline {

ENGINE_COMPONENT(UIMgr) {
    t.Field("Splash", &UIMgr::Splash)
        .Field("Interstitial", &UIMgr::Interstitial)
        .Field("RewardVideo", &UIMgr::RewardVideo)
        .Field("OpenBanner", &UIMgr::OpenBanner)
        .Field("CloseBanner", &UIMgr::CloseBanner)
        .Field("AgreeBtn", &UIMgr::AgreeBtn);
}

void UIMgr::Start() {
    // The bridge is looked up at click time, so a click while no bridge exists does nothing. The
    // second argument of Add, `this`, is the owner tag by which OnDestroy removes the handlers.
    auto bind = [this](engine::Ref<engine::ui::Button>& button, void (XiaomiSDKMgr::*op)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.Add(
                [op] {
                    if (XiaomiSDKMgr* m = XiaomiSDKMgr::ins()) (m->*op)();
                },
                this);
    };
    // The splash button shows the picture interstitial, the same operation the bridge registers
    // for its splash slot.
    bind(Splash, &XiaomiSDKMgr::ShowInterstitialPic);
    bind(Interstitial, &XiaomiSDKMgr::ShowInterstitial);
    bind(RewardVideo, &XiaomiSDKMgr::ShowReward);
    bind(OpenBanner, &XiaomiSDKMgr::ShowBanner);
    bind(CloseBanner, &XiaomiSDKMgr::HideBanner);
    bind(AgreeBtn, &XiaomiSDKMgr::AgreeWithPri);
}

void UIMgr::OnDestroy() {
    for (auto* b : {&Splash, &Interstitial, &RewardVideo, &OpenBanner, &CloseBanner, &AgreeBtn})
        if (engine::ui::Button* button = b->Get()) button->onClick.RemoveOwner(this);
}

}  // namespace Crashline
