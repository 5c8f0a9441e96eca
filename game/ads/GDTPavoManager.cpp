/*
 * Publishes itself as the rewarded-video source and forwards load and show requests to two other
 * components. Awake installs the hooks in AdManager::gdtReward, Start launches the SDK start-up,
 * which waits for consent, and OnDestroy takes the hooks away. The forwarding methods do nothing
 * when their component reference is empty.
 */
#include "game/ads/GDTPavoManager.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"
#include "game/services/TMIDManager.h"
#include "game/services/TMUtils.h"

namespace Crashline {

ENGINE_COMPONENT(GDTPavoManager) {
    t.Field("gdtIntersititial", &GDTPavoManager::gdtIntersititial)
        .Field("gdtRewardVideo", &GDTPavoManager::gdtRewardVideo);
}

namespace {
engine::Ref<GDTPavoManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = {}; });
}  // namespace

GDTPavoManager* GDTPavoManager::Instance() {
    return g_instance.Get();
}

std::string GDTPavoManager::appid() {
    return TMIDManager::UnionAppID();
}
std::string GDTPavoManager::rewardVideoPosId() {
    return TMIDManager::UnionRewardID();
}
std::string GDTPavoManager::intersititialFullScreenVideoPosId() {
    return TMIDManager::UnionIntersititialVideoID();
}

void GDTPavoManager::Awake() {
    g_instance = this;
    // The hooks live in a static of AdManager and may be called after this object is gone. The
    // reference then yields null, so readiness reads false and a show does nothing.
    engine::Ref<GDTPavoManager> self(this);
    AdManager::gdtReward.RewardIsLoaded = [self] {
        GDTPavoManager* g = self.Get();
        return g && g->RewardIsLoaded();
    };
    AdManager::gdtReward.ShowRewardVideoAd = [self] {
        if (GDTPavoManager* g = self.Get()) g->ShowRewardVideoAd();
    };
}

void GDTPavoManager::Start() {
    StartCoroutine(StartUp(this));
}

void GDTPavoManager::OnDestroy() {
    // If a later Awake has replaced this manager, the newer one's hooks stay. An empty reference
    // also clears them.
    if (g_instance.Get() == this || !g_instance) {
        g_instance = {};
        AdManager::gdtReward = {};
    }
}

// Static with a reference argument, so no step after a suspension relies on a live this pointer.
engine::Routine GDTPavoManager::StartUp(engine::Ref<GDTPavoManager> self) {
    while (!ConsentGate::IsOpen()) co_await engine::NextFrame{};
    engine::AndroidJavaObject activity = TMUtils::GetActivity();
    engine::AndroidJavaClass("com.qq.e.comm.managers.GDTAdSdk").CallStatic("init", activity, appid());
    engine::AndroidJavaClass("com.qq.gdt.action.GDTAction")
        .CallStatic("init", activity, BuildSettings::Get("GDTActionSetID"),
                    BuildSettings::Get("GDTActionSecretKey"));
    co_await engine::WaitForSeconds{3.0f};
    // The manager may have been destroyed during the wait, so it is looked up again before the
    // first loads.
    if (GDTPavoManager* g = self.Get()) {
        g->LoadRewardVideoAD();
        g->LoadFullScreenVideoAd();
    }
}

bool GDTPavoManager::RewardIsLoaded() {
    GDTRewardVideo* v = gdtRewardVideo.Get();
    if (!v) return false;
    if (!GDTRewardVideo::isLoaded) {
        // Readiness is polled, so MayLoad is what keeps repeated calls from piling up loads.
        if (v->MayLoad()) {
            engine::Log::Info(kTag, "!!!!!!!!!!!!!!!!!!!!GDTReward_IsNotReady_Reload");
            v->LoadRewardVideoAD();
        }
    }
    return GDTRewardVideo::isLoaded;
}

void GDTPavoManager::ShowRewardVideoAd() {
    if (GDTRewardVideo* v = gdtRewardVideo.Get()) v->ShowRewardVideoAd();
}

bool GDTPavoManager::FullScreenIsLoaded() const {
    return GDTIntersititial::isLoaded;
}

void GDTPavoManager::ShowFullScreenVideoAd() {
    if (GDTIntersititial* i = gdtIntersititial.Get()) i->ShowFullScreenVideoAd();
}

void GDTPavoManager::LoadRewardVideoAD() {
    if (GDTRewardVideo* v = gdtRewardVideo.Get()) v->LoadRewardVideoAD();
}

void GDTPavoManager::LoadFullScreenVideoAd() {
    if (GDTIntersititial* i = gdtIntersititial.Get()) i->LoadFullScreenVideoAd();
}

void GDTPavoManager::LoadFullScreenVideoAdDelay(float seconds) {
    if (GDTIntersititial* i = gdtIntersititial.Get()) i->LoadFullScreenVideoAdDelay(seconds);
}

}  // namespace Crashline
