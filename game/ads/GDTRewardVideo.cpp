/*
 * Runs the load, show and close cycle of the rewarded video and reports the outcome to AdManager.
 * onADLoad makes the advert showable, onReward marks the listener, and onADClose reads that mark,
 * tells the facade and loads the next. State is split by lifetime: isLoaded is static, the loading
 * and back-off state belongs to the component, and the reward mark belongs to one load's listener.
 */
#include "game/ads/GDTRewardVideo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"
#include "game/ads/GDTPavoManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/common/BuildSettings.h"
#include "game/services/TMIDManager.h"
#include "game/services/TMUtils.h"

namespace Crashline {

ENGINE_COMPONENT(GDTRewardVideo) {
    t.Field("volumeOn", &GDTRewardVideo::volumeOn);
}

bool GDTRewardVideo::isLoaded = false;
static engine::ProcessStateHook g_reset([] { GDTRewardVideo::isLoaded = false; });

bool GDTRewardVideo::MayLoad() const {
    // retryAt_ starts at 0, so only a failed load imposes a wait. Callers make this check;
    // LoadRewardVideoAD does not, so a load after a close goes ahead regardless.
    return !loading_ && engine::Time::UnscaledNow() >= retryAt_;
}

void GDTRewardVideo::LoadRewardVideoAD() {
    isLoaded = false;
    // Set before the network is called, so MayLoad stays false until onADLoad, onError or a null
    // advert object clears it.
    loading_ = true;
    engine::Ref<GDTRewardVideo> self(this);
    auto l = std::make_shared<Listener>();
    // The listener stores these handlers, so capturing the shared pointer in them would make it
    // own itself and never be freed.
    std::weak_ptr<Listener> weak = l;
    l->On("onADLoad", [self](const engine::JavaArgs&) {
        if (GDTRewardVideo* v = self.Get()) {
            v->loading_ = false;
            v->backoff_ = 0;
        }
        isLoaded = true;
        engine::Log::Info(GDTPavoManager::kTag, "onADLoad");
    });
    l->On("onVideoCached",
          [](const engine::JavaArgs&) { engine::Log::Info(GDTPavoManager::kTag, "onVideoCached"); });
    l->On("onADShow", [](const engine::JavaArgs&) { TMAnalyst::EventAddTime("GDTRewardShow"); });
    l->On("onADExpose",
          [](const engine::JavaArgs&) { engine::Log::Info(GDTPavoManager::kTag, "onADExpose"); });
    l->On("onADClick", [](const engine::JavaArgs&) { TMAnalyst::EventAddTime("GDTRewardClick"); });
    l->On("onVideoComplete",
          [](const engine::JavaArgs&) { engine::Log::Info(GDTPavoManager::kTag, "onVideoComplete"); });
    // The grant and the close are separate callbacks, so the grant is only noted here and acted on
    // in onADClose. The map is just logged; one that cannot be converted does not stop the grant.
    l->On("onReward", [weak](const engine::JavaArgs& a) {
        if (auto data = TMUtils::ConvertAndroidMapToDictionary(
                engine::AndroidJavaObject(a.empty() ? nullptr : a[0].AsObject())))
            for (const auto& [name, value] : *data)
                engine::Log::Info(GDTPavoManager::kTag, "{}={}", name, value);
        if (auto me = weak.lock()) me->isGet = true;
    });
    l->On("onADClose", [self, weak](const engine::JavaArgs&) {
        // The lock also keeps this listener alive to the end of the handler, while
        // LoadRewardVideoAD below replaces the member that holds it.
        auto me = weak.lock();
        if (AdManager* m = AdManager::Instance()) {
            if (me && me->isGet)
                m->HandleonInterstitialClosed(AdManager::RewardSource::GDT);
            else
                m->HandleonInterstitialNotFinishClosed(AdManager::RewardSource::GDT);
        }
        if (me) me->isGet = false;  // one payment per show
        if (GDTRewardVideo* v = self.Get()) v->LoadRewardVideoAD();
    });
    l->On("onError", [self](const engine::JavaArgs& a) {
        engine::Log::Warning(GDTPavoManager::kTag, "OnError {}",
                             a.empty() ? "" : a[0].AsString().value_or(""));
        // An error that arrives with no load pending is logged but leaves the back-off as it was.
        if (GDTRewardVideo* v = self.Get(); v && v->loading_) {
            v->loading_ = false;
            // Successive waits are 2, 4, 8, 16, 32 and 64 seconds, then 120, since 128 is over the
            // cap. Nothing is scheduled: the next caller that finds MayLoad true starts the load.
            v->backoff_ = v->backoff_ == 0 ? kFirstBackoff : std::min(kMaxBackoff, v->backoff_ * 2);
            v->retryAt_ = engine::Time::UnscaledNow() + v->backoff_;
        }
    });
    listener = l;
    rewardVideoAd = engine::AndroidJavaObject("com.qq.e.ads.rewardvideo.RewardVideoAD",
                                              TMUtils::GetActivity(), TMIDManager::UnionRewardID());
    // No callback will come for a null object, so loading_ is cleared here; left set, it would
    // keep MayLoad false.
    if (rewardVideoAd.IsNull()) {
        loading_ = false;
        return;
    }
    rewardVideoAd.Call("setListener", l);
    rewardVideoAd.Call("setMuted", !volumeOn);
    rewardVideoAd.Call("setServerSideVerificationOptions", BuildSettings::Get("GDTRewardUserID"),
                       BuildSettings::Get("GDTRewardCustomData"));
    rewardVideoAd.Call("loadAD");
}

void GDTRewardVideo::ShowRewardVideoAd() {
    if (rewardVideoAd.IsNull() || !isLoaded) {
        engine::Log::Info(GDTPavoManager::kTag, "{}",
                          rewardVideoAd.IsNull() ? "请先加载广告" : "等待广告加载完成");
        if (MayLoad()) LoadRewardVideoAD();
        return;
    }
    engine::Log::Info(GDTPavoManager::kTag, "ecpm={}", rewardVideoAd.Call<int>("getECPM"));
    engine::Log::Info(GDTPavoManager::kTag, "ecpm level={}", rewardVideoAd.Call<std::string>("getECPMLevel"));
    rewardVideoAd.Call("showAD");
}

}  // namespace Crashline
