/*
 * Each load builds a new advert object and a listener, and that listener drives what follows: a
 * received advert sets isLoaded and clears the back-off, a failure schedules a delayed retry, and
 * a close starts the next load. A show needs both the object and the flag, because the object
 * exists before its advert has arrived.
 */
#include "game/ads/GDTIntersititial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/ads/GDTPavoManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/services/TMIDManager.h"
#include "game/services/TMUtils.h"

namespace Crashline {

ENGINE_COMPONENT(GDTIntersititial) {}

bool GDTIntersititial::isLoaded = false;
static engine::ProcessStateHook g_reset([] { GDTIntersititial::isLoaded = false; });

void GDTIntersititial::LoadFullScreenVideoAdDelay(float seconds) {
    Invoke("LoadFullScreenVideoAd", seconds, [this] { LoadFullScreenVideoAd(); });
}

void GDTIntersititial::LoadFullScreenVideoAd() {
    // Cleared first, so a show requested during the load is refused.
    isLoaded = false;
    // The network may call back after the component is destroyed, so the handlers hold a Ref and
    // check Get() before they touch members. The static isLoaded needs no such check.
    engine::Ref<GDTIntersititial> self(this);
    auto l = std::make_shared<engine::AndroidJavaProxy>(
        "com.qq.e.ads.interstitial2.UnifiedInterstitialADListener");
    l->On("onADReceive", [self](const engine::JavaArgs&) {
        isLoaded = true;
        if (GDTIntersititial* g = self.Get()) g->backoff_ = 0;
        engine::Log::Info(GDTPavoManager::kTag, "onADReceive");
    });
    l->On("onNoAD", [self](const engine::JavaArgs& a) {
        engine::Log::Warning(GDTPavoManager::kTag, "OnError {}",
                             a.empty() ? "" : a[0].AsString().value_or(""));
        if (GDTIntersititial* g = self.Get()) {
            // Repeated failures wait 10, 20, 40, 80 and then 160 seconds, and stay at 160 until
            // onADReceive sets backoff_ to 0.
            g->backoff_ = g->backoff_ == 0 ? kFirstBackoff : std::min(kMaxBackoff, g->backoff_ * 2);
            g->LoadFullScreenVideoAdDelay(g->backoff_);
        }
    });
    l->On("onADOpened", [](const engine::JavaArgs&) { TMAnalyst::EventAddTime("GDTFullScreenShow"); });
    l->On("onADExposure",
          [](const engine::JavaArgs&) { engine::Log::Info(GDTPavoManager::kTag, "onADExposure"); });
    l->On("onADClicked", [](const engine::JavaArgs&) { TMAnalyst::EventAddTime("GDTFullScreenClicked"); });
    l->On("onADLeftApplication", [](const engine::JavaArgs&) {});
    l->On("onRenderSuccess", [](const engine::JavaArgs&) {});
    l->On("onRenderFail",
          [](const engine::JavaArgs&) { engine::Log::Warning(GDTPavoManager::kTag, "onRenderFail"); });
    l->On("onVideoCached", [](const engine::JavaArgs&) {});
    l->On("onADClosed", [self](const engine::JavaArgs&) {
        if (GDTIntersititial* g = self.Get()) g->LoadFullScreenVideoAd();
    });
    listener_ = l;
    fullScreenVideoAd =
        engine::AndroidJavaObject("com.qq.e.ads.interstitial2.UnifiedInterstitialAD", TMUtils::GetActivity(),
                                  TMIDManager::UnionIntersititialVideoID(), l);
    // With a null object the load ends here: isLoaded stays false and no retry is scheduled.
    if (fullScreenVideoAd.IsNull()) return;
    fullScreenVideoAd.Call("setVideoMuted", false);
    fullScreenVideoAd.Call("loadFullScreenAD");
}

void GDTIntersititial::ShowFullScreenVideoAd() {
    // The log text tells the two refusals apart: no advert object, or one whose load has not
    // finished. Neither starts a load.
    if (fullScreenVideoAd.IsNull() || !isLoaded) {
        engine::Log::Info(GDTPavoManager::kTag, "{}",
                          fullScreenVideoAd.IsNull() ? "请先加载广告" : "等待广告加载完成");
        return;
    }
    engine::Log::Info(GDTPavoManager::kTag, "ecpm={}", fullScreenVideoAd.Call<int>("getECPM"));
    engine::Log::Info(GDTPavoManager::kTag, "ecpm level={}",
                      fullScreenVideoAd.Call<std::string>("getECPMLevel"));
    fullScreenVideoAd.Call("showFullScreenAD", TMUtils::GetActivity());
}

}  // namespace Crashline
