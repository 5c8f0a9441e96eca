/*
 * Decides whether an advert request goes ahead and which backend gets it. Each show request passes
 * the consent gate first, then the limits of its kind, and goes to ChannelAds::current when a
 * channel is active or to AdManager otherwise. The counters and timers are static and shared by
 * all callers; Update runs the timers down, so the component must be live for cool-downs to end.
 * Results come back through BannerClose, RewardComplete and RewardUnFinishClose, which adapters
 * such as SDK_4399_Mgr call.
 */
#include "game/ads/TMADManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "game/ads/AdManager.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/TMADBannerShow.h"
#include "game/services/ConsentGate.h"

namespace Crashline {
namespace {
engine::Ref<TMADManager> g_instance;
}  // namespace

engine::Event<> TMADManager::onRewardComplete;
engine::Event<> TMADManager::onRewardUnFinish;
int TMADManager::bannerCloseTimes = 0;
bool TMADManager::firstShowSpashAD = true;
bool TMADManager::bannerIsShow = false;
float TMADManager::bannerCloseCD = 0;
float TMADManager::InterstitialCD = 0;
int TMADManager::InterstitialShowCD = 0;
int TMADManager::interstitialType = 0;

// These statics outlive the component, so the hook repeats their starting values; a new static
// needs a line here too.
static engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    TMADManager::onRewardComplete.Clear();
    TMADManager::onRewardUnFinish.Clear();
    TMADManager::bannerCloseTimes = 0;
    TMADManager::firstShowSpashAD = true;
    TMADManager::bannerIsShow = false;
    TMADManager::bannerCloseCD = 0;
    TMADManager::InterstitialCD = 0;
    TMADManager::InterstitialShowCD = 0;
    TMADManager::interstitialType = 0;
});

ENGINE_COMPONENT(TMADManager) {}

TMADManager* TMADManager::Instance() {
    return g_instance.Get();
}

void TMADManager::Awake() {
    // The first live manager keeps the role, and a later duplicate does not replace it.
    if (!g_instance) g_instance = this;
}

void TMADManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
}

void TMADManager::Update() {
    float dt = engine::Time::DeltaTime();
    // The timers run on below zero; the checks ask only whether they are above it.
    InterstitialCD -= dt;
    bannerCloseCD -= dt;
    TMADBannerShow::RunPendingChecks();
}

bool TMADManager::IsRewardReady() {
    return AdManager::IsRewardReady();
}

void TMADManager::ShowRewardAD() {
    if (!ConsentGate::Allows("ads", "reward")) return;
    if (AdManager* m = AdManager::Instance()) m->SetShowEncouragedInterstitial(true);
}

void TMADManager::ShowInterstitialAD() {
    if (!ConsentGate::Allows("ads", "interstitial")) return;
    // A count of 2 skips two requests: the first leaves 1 and logs 2 remaining, the second leaves
    // 0 and logs 1, and the third reaches -1 and goes on. The step comes before the time check, so
    // requests refused for time also count.
    InterstitialShowCD -= 1;
    if (InterstitialShowCD >= 0) {
        engine::Log::Info("ads", "$$$$$$$$$$$$插屏展示次数CD未到，剩余：{}", InterstitialShowCD + 1);
        return;
    }
    if (InterstitialCD > 0) {
        engine::Log::Info("ads", "$$$$$$$$$$$$插屏时间CD未到，剩余：{}", static_cast<int>(InterstitialCD));
        return;
    }
    if (ChannelAds::Active())
        interstitialType == 0 ? ShowInterstitialImageAD() : ShowInterstitialVideoAD();
    else
        AdManager::ShowUnsafeInterstitial();
    // The kinds alternate between requests, image first. Both limits restart here, after the
    // request is made, so the refusals above leave them running.
    interstitialType = interstitialType == 0 ? 1 : 0;
    InterstitialShowCD = InterstitialMaxShowCD();
    InterstitialCD = InterstitialMaxCD();
}

void TMADManager::ShowInterstitialImageAD() {
    if (ChannelAds::Active()) {
        if (ChannelAds::current.ShowInterstitialImage) ChannelAds::current.ShowInterstitialImage();
        return;
    }
    AdManager::ShowUnsafeInterstitial();
}
void TMADManager::ShowInterstitialVideoAD() {
    AdManager::ShowUnsafeInterstitial();
}

void TMADManager::ShowBanner() {
    if (!ConsentGate::Allows("ads", "banner")) return;
    // The fifth close ends banners until the count is reset.
    if (bannerCloseTimes > 4) return;
    if (bannerCloseCD > 0) {
        engine::Log::Info("ads", "$$$$$$$$$$$$Banner CD未到，剩余：{}", static_cast<int>(bannerCloseCD));
        return;
    }
    // Repeated requests while a banner is up stop here, so the backend is not asked twice.
    if (bannerIsShow) return;
    if (ChannelAds::Active()) {
        if (ChannelAds::current.ShowBanner) ChannelAds::current.ShowBanner();
    } else if (AdManager* m = AdManager::Instance()) {
        m->SetShowBanner(true);
    }
    bannerIsShow = true;
    engine::Log::Info("ads", "***************ShowBanner");
}

void TMADManager::HideBanner() {
    // Hiding has no consent or cool-down check, so a banner can be taken down at any time.
    if (ChannelAds::Active()) {
        if (ChannelAds::current.HideBanner) ChannelAds::current.HideBanner();
    } else if (AdManager* m = AdManager::Instance()) {
        m->SetShowBanner(false);
    }
    bannerIsShow = false;
    engine::Log::Info("ads", "***************HideBanner");
}

void TMADManager::BannerClose() {
    bannerCloseTimes += 1;
    bannerCloseCD = bannerCloseMaxCD();
}

void TMADManager::ShowSpashAD() {
    if (!ConsentGate::Allows("ads", "splash")) return;
    if (ChannelAds::Active()) {
        if (ChannelAds::current.ShowSplash) ChannelAds::current.ShowSplash();
        return;
    }
    if (AdManager* m = AdManager::Instance()) m->ShowSplashInterstitial();
}

void TMADManager::ShowSpashADOneTime() {
    if (!firstShowSpashAD) return;
    // Cleared before the call, so later calls return at once whatever the outcome of this one.
    firstShowSpashAD = false;
    ShowSpashAD();
}

void TMADManager::RewardComplete() {
    engine::Log::Info("ads", "$$$$$$$$$$$$RewardComplete");
    onRewardComplete.Invoke();
}

void TMADManager::RewardUnFinishClose() {
    engine::Log::Info("ads", "$$$$$$$$$$$$RewardUnFinishClose");
    onRewardUnFinish.Invoke();
}

}  // namespace Crashline
