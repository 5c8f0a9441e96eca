/*
 * Connects the advert front door to the channel's game SDK, which is started once consent is
 * known. Both show methods end in ShowAd, where the style decides whether the advert pays a
 * reward. rewardShowing_ links a rewarded request to its callbacks and turns away a second request
 * until the first has ended.
 */
#include "game/channels/MomoyuPavoManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/sdk/MomoyuSdk.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ChannelAds.h"
#include "game/services/ConsentGate.h"

namespace Crashline {
namespace {
engine::Ref<MomoyuPavoManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(MomoyuPavoManager) {}

MomoyuPavoManager* MomoyuPavoManager::Instance() {
    return g_instance.Get();
}

void MomoyuPavoManager::Awake() {
    g_instance = this;
    // Ready here means that the SDK has started, not that a video is loaded. Both interstitial
    // slots share one style, and the banner and splash slots do nothing.
    TakeFrontDoor([] { return engine::momoyu::GameSdk::Initialised(); }, [this] { ShowReward(); },
                  [this] { ShowInterstitial(); }, [this] { ShowInterstitial(); }, [] {}, [] {}, [] {});
    // The channel's SDK starts only once consent is known, whatever the start.
    WhenConsented([] { InitSdk(); });
}

void MomoyuPavoManager::InitSdk() {
    engine::momoyu::GameSdk::Init(
        [] {
            engine::Log::Info("channel", "SDK Init Success {} {}", engine::momoyu::GameSdk::AppId(),
                              engine::momoyu::GameSdk::UserId());
        },
        [](int code, const std::string& message) {
            engine::Log::Info("channel", "Init Fail errCode = {}, errMessage = {}", code, message);
        });
}

void MomoyuPavoManager::OnDestroy() {
    ChannelBridge::OnDestroy();
    // A newer bridge may have taken the slot already, and its handle must stay.
    if (g_instance.Get() == this) g_instance = nullptr;
}

void MomoyuPavoManager::ShowReward() {
    ShowAd(kRewardStyle);
}
void MomoyuPavoManager::ShowInterstitial() {
    ShowAd(kInterstitialStyle);
}

void MomoyuPavoManager::ShowAd(int style) {
    if (!ConsentGate::Allows("channel", "Momoyu advert")) return;
    engine::momoyu::AdRequest request{1, "edlltf", 1, style, "成功！"};
    if (style == kRewardStyle) {
        if (rewardShowing_) return;  // one video at a time, one report per video
        rewardShowing_ = true;
    }
    // The callbacks may arrive after the bridge is gone, so they hold a Ref and not a bare
    // pointer.
    engine::Ref<MomoyuPavoManager> self = this;
    auto done = [self, style] {
        // Style 0 always gives false; style 4 leaves the flag as it was. An interstitial that ends
        // therefore does not let a second rewarded video in.
        if (MomoyuPavoManager* m = self.Get()) m->rewardShowing_ = m->rewardShowing_ && style != kRewardStyle;
    };
    engine::momoyu::GameSdk::ShowAd(
        request,
        [style, done] {
            // The flag is cleared first, so a reward request made while the report is handled is
            // not turned away.
            done();
            // The completion path raises RewardComplete and pays the button that asked.
            if (style == kRewardStyle) ChannelAds::ReportReward(true);
        },
        [done](int code, const std::string& message) {
            done();
            engine::Log::Info("channel", "展示广告失败，code = {} msg = {}", code, message);
        });
}

}  // namespace Crashline
