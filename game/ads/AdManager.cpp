/*
 * Chooses which advert adapter serves the banner, the interstitials and the rewarded videos, and
 * pays a reward when the matching rewarded show closes. The server record builds the adapters
 * once, in HandleonInterfaceFinish; before it arrives the targets have nothing to point at, so
 * show calls on them do nothing. Interstitials are picked again by SetInterstitialSafe from the
 * record's switches, levels and intervals, against timers that Update advances. A rewarded show
 * first notes its source in rewardInFlight_; the close handlers compare that mark with the source
 * of each close, which keeps interstitial closes from paying. When a store channel is active,
 * unsafe interstitials and rewarded videos go to its callbacks instead.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/ads/AdBUImplemention.h"
#include "game/ads/AdBURewardImplemention.h"
#include "game/ads/AdBUSpashImplemention.h"
#include "game/ads/AdBUVideoImplemention.h"
#include "game/ads/AdDummyImplemention.h"
#include "game/ads/AdGDTImplemention.h"
#include "game/ads/AdMobImplemention.h"
#include "game/ads/AdPavoImplemention.h"
#include "game/ads/AdTamselImplemention.h"
#include "game/ads/AdVungleImplemention.h"
#include "game/ads/ChannelAds.h"
#include "game/ads/FaceBookImplemention.h"
#include "game/ads/TMADManager.h"
#include "game/analytics/TMAnalyst.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"
#include "game/services/InterfaceManager.h"
#include "game/services/ServiceConfig.h"

namespace Crashline {
namespace {
// The first facade to wake holds this until it is destroyed; later ones leave it alone.
engine::Ref<AdManager> g_instance;
bool g_gdtLogged = false;

// The pointer leads into the facade's own copy of the record, so it must not be kept beyond the
// facade's life. Null means no facade or no accepted record yet.
const TamselInterface* RecordOfFacade() {
    AdManager* m = g_instance.Get();
    return m && m->m_tmInterface ? &*m->m_tmInterface : nullptr;
}
}  // namespace

// A set of optional callbacks, each tested before it is called; an empty RewardIsLoaded counts as
// not ready.
AdManager::GDTRewardBridge AdManager::gdtReward;

// These statics outlive a facade object, so they are cleared together here; a new static in this
// file needs its own line in this hook.
static engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    g_gdtLogged = false;
    AdManager::gdtReward = {};
});

// The strings are the names under which the methods are registered, so renaming a method in C++
// does not change the name others look up.
ENGINE_COMPONENT(AdManager) {
    t.Method("CleanADCD", &AdManager::CleanADCD)
        .Method("ShowSplashInterstitial", &AdManager::ShowSplashInterstitial);
}

// Null before the first Awake and after the holder is destroyed, so callers have to test it.
AdManager* AdManager::Instance() {
    return g_instance.Get();
}

// Both are defined here, where the adapter classes are complete types: a unique_ptr cannot destroy
// an object of a class that is only declared.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Awake() {
    if (!g_instance) g_instance = this;
    // Review mode follows the record this facade holds; the level end asks it for interstitials.
    InterfaceManager::SetAdRecordSource(&RecordOfFacade);
    // Done in Awake, ahead of Start, where the record can arrive and the networks get started.
    ApplyHeadlessEnding();
}

void AdManager::ApplyHeadlessEnding() {
    // A headless run has nobody to close an advert: by default it watches every video to the
    // end; the setting "HeadlessAdvertEnding" picks "close_early" or "manual" (tests, demos).
    if (!engine::Application::IsHeadless()) return;
    std::string ending = BuildSettings::Get("HeadlessAdvertEnding", "watch");
    auto& ads = engine::AdSimulation::Current();
    if (ending == "close_early")
        ads.SetPolicy(engine::AdHeadlessPolicy::CloseEarly);
    else if (ending == "manual")
        ads.SetPolicy(engine::AdHeadlessPolicy::Manual);
    else if (ending == "watch")
        ads.SetPolicy(engine::AdHeadlessPolicy::WatchToEnd);
    else
        engine::Log::Warning(
            "ads", "HeadlessAdvertEnding \"{}\" is none of watch, close_early, manual; watching", ending);
}

void AdManager::Start() {
    // OnEnable subscribes only once this is set, so an enable that comes before Start does nothing
    // and the first subscription is the one below.
    started_ = true;
    if (!gdtReward.RewardIsLoaded && !g_gdtLogged) {
        g_gdtLogged = true;
        engine::Log::Info("ads", "no GDT rewarded-video bridge in this build: GDT counts as not ready");
    }
    Subscribe();
}

void AdManager::OnEnable() {
    if (started_) Subscribe();
}

// Only the wait for the record stops here. The adapters and their close events stay connected, so
// a reward whose advert closes while the facade is disabled is still paid.
void AdManager::OnDisable() {
    if (InterfaceManager* im = InterfaceManager::Instance()) im->onInterfaceFinish.RemoveOwner(this);
}

void AdManager::OnDestroy() {
    if (InterfaceManager* im = InterfaceManager::Instance()) im->onInterfaceFinish.RemoveOwner(this);
    // The two bridge events are static and outlive this object, while their handlers capture
    // `this`; left in place, the next close would call into a destroyed facade. The events of the
    // adapters need no such step, as the facade owns those adapters.
    ADBUManagerPavo::onInterstitialClosed.RemoveOwner(this);
    ADBUManagerPavo::onInterstitialNotFinishClosed.RemoveOwner(this);
    // A second facade that goes away must not clear the pointer to the one in use.
    if (g_instance.Get() == this) g_instance = nullptr;
}

void AdManager::Subscribe() {
    InterfaceManager* im = InterfaceManager::Instance();
    if (!im) return;
    // Removing first makes a repeated call harmless: Start and a later OnEnable leave one handler,
    // not two.
    im->onInterfaceFinish.RemoveOwner(this);
    // A facade made (or enabled again) after the record was announced takes it at once.
    if (im->Finished()) {
        // Enabling the facade again after the adapters exist comes through here as well and must
        // not build them twice.
        if (!m_tmInterface) HandleonInterfaceFinish(im->tmInterface());
        return;
    }
    im->onInterfaceFinish.Add([this](const TamselInterface& record) { HandleonInterfaceFinish(record); },
                              this);
}

void AdManager::Update() {
    float dt = engine::Time::DeltaTime();
    // The network timers run on game time, so they slow down or stop with the time scale, while
    // the level-end timer below uses unscaled time and keeps running through a pause.
    for (float* t : {&admob_time, &pavoad_time, &mango_time, &facebook_time, &vungle_time, &gdt_time,
                     &buImp_time, &buSpash_time, &buVideo_time})
        *t += dt;
    overFullScreenTime += engine::Time::UnscaledDeltaTime();
}

// Null until a record has been accepted. The facade keeps ownership; callers only borrow the
// pointer.
AdInterface* AdManager::Dummy() const {
    return _adDummyImp.get();
}

// Accepts null because the banner target may be null when no banner switch is on.
const char* AdManager::TargetName(const AdInterface* target) {
    return target ? target->Name() : "null";
}

// --- record arrival ----------------------------------------------------------------

void AdManager::HandleonInterfaceFinish(const TamselInterface& record) {
    if (m_tmInterface) return;  // the adapters are made once
    // Leaving before the record is stored keeps m_tmInterface empty, so a refusal is not final: a
    // later announcement, or enabling the facade again, comes back to this test.
    if (!ConsentGate::Allows("ads", "networks")) return;
    // From here on RecordOfFacade returns this copy, and the test at the top turns any further
    // record away.
    m_tmInterface = record;
    InterfaceManager* im = InterfaceManager::Instance();
    if (im) im->onInterfaceFinish.RemoveOwner(this);
    engine::Transform* here = GetTransform();
    if (record.market_reviwed_status == 0) {
        // Still under store review: nothing but the dummy, and no network is started.
        _adDummyImp = std::make_unique<AdDummyImplemention>(here);
        // The other adapters stay null in this mode. The pick in SetInterstitialSafe passes over
        // null adapters and so ends at the dummy again, and the rewarded list tests its adapters
        // for null too.
        _targetAdBanner = _targetAdInterstitial = _targetAdEncouragedInterstitial = Dummy();
        engine::Log::Info("ads", "review mode: every placement is served by the dummy adapter");
        return;
    }
    // The region decides between GDT and Facebook: one of the two adapters is made and the other
    // stays null, which is why later uses test the pointer.
    bool overseas = ServiceConfig::IsOverSea();
    if (!overseas) {
        _adGDTImp = std::make_unique<AdGDTImplemention>();
        _adGDTImp->Init(record.tencent_app_key, record.ctrl_tencent_banner_id, record.ctrl_tencent_pop_id);
        // Each subscription carries a source tag. Rewarded shows are marked BuReward, Pavo, GDT or
        // Channel, so a close tagged Other matches none of them and pays nothing.
        _adGDTImp->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Other); },
                                            this);
    }
    _admobImp = std::make_unique<AdMobImplemention>();
    _admobImp->onInterstitialShowUnloaded.Add([] {}, this);
    _admobImp->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Other); }, this);

    _adBUImp = std::make_unique<AdBUImplemention>();
    _adBUImp->Init(record.ctrl_bu_appid, record.ctrl_bu_banner_id, record.ctrl_bu_pop_id);
    _adBUSpash = std::make_unique<AdBUSpashImplemention>();
    _adBUSpash->Init(record.ctrl_bu_splash_id);
    _adBUVideo = std::make_unique<AdBUVideoImplemention>();
    _adBUVideo->Init(record.ctrl_bu_videoad_id);
    _adBUReward = std::make_unique<AdBURewardImplemention>();
    _adBUReward->Init(record.ctrl_bu_rewardad_id);
    // Rewarded closes of ByteDance arrive through the static events of the bridge, not through the
    // adapter's own events, so OnDestroy has to take these handlers off again.
    ADBUManagerPavo::onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::BuReward); },
                                              this);
    ADBUManagerPavo::onInterstitialNotFinishClosed.Add(
        [this] { HandleonInterstitialNotFinishClosed(RewardSource::BuReward); }, this);

    if (overseas) {
        _facebookImp = std::make_unique<FaceBookImplemention>();
        _facebookImp->Init(record.ctrl_fb_banner_id, record.ctrl_fb_pop_id);
        _facebookImp->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Other); },
                                               this);
    }
    _adPavoImp = std::make_unique<AdPavoImplemention>();
    _adPavoImp->Init(record.pavoad_code);
    // This adapter can serve both interstitials and rewarded videos through the same events. The
    // close handlers tell the two apart by rewardInFlight_: a plain interstitial leaves it
    // unmarked, so its close is ignored.
    _adPavoImp->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Pavo); }, this);
    _adPavoImp->onInterstitialNotFinishClosed.Add(
        [this] { HandleonInterstitialNotFinishClosed(RewardSource::Pavo); }, this);
    _adVungleImp = std::make_unique<AdVungleImplemention>();
    _adVungleImp->Init(record.vungle_code);
    _adVungleImp->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Other); }, this);
    _adTMImpl = std::make_unique<AdTamselImplemention>();
    _adTMImpl->Init(record.ctrl_left_banner_id, record.ctrl_left_pop_id, record.ctrl_fixed_pop_id);
    _adTMImpl->onInterstitialClosed.Add([this] { HandleonInterstitialClosed(RewardSource::Other); }, this);
    // Made before the targets are chosen, because Dummy() returns this pointer and would still
    // give null above this line.
    _adDummyImp = std::make_unique<AdDummyImplemention>(here);

    // The order of the tests is the priority. With AdMob 0, ByteDance 1 and Facebook 1 the
    // ByteDance adapter gets the banner. With every switch off the target is null and banner calls
    // only record the wish.
    if (record.ctrl_admob_banner_switch == 1)
        _targetAdBanner = _admobImp.get();
    else if (record.ctrl_bu_banner_switch == 1)
        _targetAdBanner = _adBUImp.get();
    else if (record.ctrl_fb_banner_switch == 1 && overseas)
        _targetAdBanner = _facebookImp.get();
    else if (record.ctrl_banner_switch == 1)
        _targetAdBanner = Dummy();
    else
        _targetAdBanner = nullptr;

    // A starting choice by switches alone; levels and timers count only once SetInterstitialSafe
    // picks again. With AdMob 0, pavoad 1 and ByteDance 1 the result is _adPavoImp. Facebook also
    // needs the overseas test, since its adapter is null elsewhere and would leave no target.
    if (record.ctrl_pop_switch == 1) {
        if (record.ctrl_admob_pop_switch == 1)
            _targetAdInterstitial = _admobImp.get();
        else if (record.ctrl_pavoad_pop_switch == 1)
            _targetAdInterstitial = _adPavoImp.get();
        else if (record.ctrl_bu_pop_switch == 1)
            _targetAdInterstitial = _adBUImp.get();
        else if (record.ctrl_bu_splash_switch == 1)
            _targetAdInterstitial = _adBUSpash.get();
        else if (record.ctrl_bu_videoad_switch == 1)
            _targetAdInterstitial = _adBUVideo.get();
        else if (record.ctrl_fb_pop_switch == 1 && overseas)
            _targetAdInterstitial = _facebookImp.get();
        else
            _targetAdInterstitial = Dummy();
    } else {
        // The rewarded target is only a placeholder here: ReadyRewardTypeList replaces it at its
        // next call.
        _targetAdInterstitial = _targetAdEncouragedInterstitial = Dummy();
    }
    // A screen that asked for the banner before the record came gets it now.
    if (_bannerWanted && _targetAdBanner) _targetAdBanner->SetShowBanner(true);
    engine::Log::Info("ads", "_targetAdBanner = {}", TargetName(_targetAdBanner));
    engine::Log::Info("ads", "_targetAdInterstitial = {}", TargetName(_targetAdInterstitial));
}

// --- priority order ----------------------------------------------------------------

namespace {
// Orders five networks by level, lowest first, with ties kept in the order of `fixed`. Levels {2,
// 0, 1, 0, 3} over Admob, Pavo, Vungle, FaceBook, Left give Pavo, FaceBook, Vungle, Admob, Left.
// Levels are expected from 0 to 999, and `cells` must hold at least five entries, of which the
// first five are written.
template <class T, size_t N>
void Sort(std::array<T, N>& cells, const std::array<T, 5>& fixed, const std::array<int, 5>& levels) {
    for (size_t i = 0; i < 5; ++i) cells[i] = fixed[i];
    size_t written = 0;
    // One pass per level; the inner loop runs in fixed order, which is what keeps ties stable.
    // Both loops end as soon as five cells are written, so small levels cost few passes.
    for (int level = 0; level < 1000 && written < 5; ++level)
        for (size_t i = 0; i < 5 && written < 5; ++i)
            if (levels[i] == level) cells[written++] = fixed[i];
}
}  // namespace

void AdManager::SortAdList() {
    // Without a record a default-made one supplies the levels, so the sort needs no separate case.
    const TamselInterface r = m_tmInterface.value_or(TamselInterface{});
    Sort(adList, {ADType::Admob, ADType::Pavo, ADType::Vungle, ADType::FaceBook, ADType::Left},
         {r.admob_pop_level, r.pavoad_pop_level, r.vungle_pop_level, r.fb_pop_level, r.left_pop_level});
}

void AdManager::ChineseSortAdList() {
    const TamselInterface r = m_tmInterface.value_or(TamselInterface{});
    using C = ChineseADType;
    // The cells and the levels are matched by position: a network moved in one list has to move in
    // the other.
    Sort(chineseAdList, {C::Admob, C::Pavo, C::BuImp, C::BuSpash, C::BuVideo},
         {r.admob_pop_level, r.pavoad_pop_level, r.bu_pop_level, r.bu_splash_level, r.bu_videoad_level});
}

// --- interstitials -----------------------------------------------------------------

void AdManager::SetInterstitialSafe(bool safe) {
    // With no record yet Dummy() is null as well, so the target becomes null and the following
    // show does nothing; with interstitials switched off the dummy takes the show.
    if (!m_tmInterface || m_tmInterface->ctrl_pop_switch != 1) {
        _targetAdInterstitial = Dummy();
        return;
    }
    const TamselInterface& r = *m_tmInterface;
    // A network qualifies when its switch is on and its timer is strictly past its interval.
    auto pick = [](AdInterface* adapter, int sw, float* timer, int interval) -> AdInterface* {
        // A null adapter is one that was not made for this region or in review mode; it is passed
        // over like a network whose switch is off.
        if (!adapter || sw != 1) return nullptr;
        // With an interval of 30, a timer at exactly 30 fails and 30.1 passes. A null timer means
        // the network has no interval.
        if (timer && !(*timer > static_cast<float>(interval))) return nullptr;
        // The interval starts again when the network is picked, not when an advert appears, so
        // calling this method without showing anything still uses up the turn. Timers of networks
        // passed over keep their value.
        if (timer) *timer = 0;
        return adapter;
    };
    AdInterface* chosen = nullptr;
    if (ServiceConfig::IsOverSea()) {
        SortAdList();
        // The first network that qualifies ends the walk. With Admob at level 0 and 20 s of its 30
        // s gone, and Pavo at level 1 with 40 s of 30 s, Admob fails, Pavo is chosen and its timer
        // returns to 0, while Admob's stays at 20.
        for (ADType cell : adList) {
            switch (cell) {
                case ADType::Admob:
                    chosen =
                        pick(_admobImp.get(), safe ? r.ctrl_admob_pop_switch : r.ctrl_unsafe_admob_pop_switch,
                             &admob_time, r.ctrl_admob_pop_time);
                    break;
                case ADType::Pavo:
                    chosen = pick(_adPavoImp.get(),
                                  safe ? r.ctrl_pavoad_pop_switch : r.ctrl_unsafe_pavoad_pop_switch,
                                  &pavoad_time, r.ctrl_pavoad_pop_time);
                    break;
                case ADType::Vungle:
                    chosen = pick(_adVungleImp.get(),
                                  safe ? r.ctrl_vungle_pop_switch : r.ctrl_unsafe_vungle_pop_switch,
                                  &vungle_time, r.ctrl_vungle_pop_time);
                    break;
                case ADType::FaceBook:
                    chosen =
                        pick(_facebookImp.get(), safe ? r.ctrl_fb_pop_switch : r.ctrl_unsafe_fb_pop_switch,
                             &facebook_time, r.ctrl_fb_pop_time);
                    break;
                case ADType::Left:
                    // No timer is given, so the switch alone decides. While it is on, networks
                    // sorted after Left are not reached.
                    chosen = pick(_adTMImpl.get(),
                                  safe ? r.ctrl_left_pop_switch : r.ctrl_unsafe_left_pop_switch, nullptr, 0);
                    break;
            }
            if (chosen) break;
        }
    } else {
        // This branch reads the same switches whatever `safe` says; the flag makes a difference
        // only overseas.
        ChineseSortAdList();
        for (size_t i = 0; i < 5 && !chosen; ++i) {
            switch (chineseAdList[i]) {
                case ChineseADType::Admob:
                    chosen =
                        pick(_admobImp.get(), r.ctrl_admob_pop_switch, &admob_time, r.ctrl_admob_pop_time);
                    break;
                case ChineseADType::Pavo:
                    chosen = pick(_adPavoImp.get(), r.ctrl_pavoad_pop_switch, &pavoad_time,
                                  r.ctrl_pavoad_pop_time);
                    break;
                case ChineseADType::BuImp:
                    chosen = pick(_adBUImp.get(), r.ctrl_bu_pop_switch, &buImp_time, r.ctrl_bu_pop_time);
                    break;
                case ChineseADType::BuSpash:
                    chosen =
                        pick(_adBUSpash.get(), r.ctrl_bu_splash_switch, &buSpash_time, r.ctrl_bu_splash_time);
                    break;
                case ChineseADType::BuVideo:
                    chosen = pick(_adBUVideo.get(), r.ctrl_bu_videoad_switch, &buVideo_time,
                                  r.ctrl_bu_videoad_time);
                    break;
                default:
                    break;
            }
        }
    }
    // The target is replaced on every call, so an adapter from an earlier pick is never shown by
    // accident when no network qualifies.
    _targetAdInterstitial = chosen ? chosen : Dummy();
}

void AdManager::SetShowBanner(bool value) {
    // Remembered even without a target, so that HandleonInterfaceFinish can show the banner once
    // the record has supplied one.
    _bannerWanted = value;
    if (_targetAdBanner) _targetAdBanner->SetShowBanner(value);
}

void AdManager::SetShowInterstitial(bool value) {
    if (!_targetAdInterstitial) return;
    _targetAdInterstitial->SetShowInterstitial(value);
    // Counts requests, not adverts seen: a write to the dummy, or one with false, is counted too.
    // Without a target the method has already returned.
    TMAnalyst::EventAddTime("ShowInterstitialAD");
}

bool AdManager::isInterstitialLoaded() const {
    return _targetAdInterstitial && _targetAdInterstitial->isInterstitialLoaded();
}

void AdManager::CheckFullScreenADType() {
    // The kind flips but always ends Normal: interstitials go through the chosen adapter.
    fullScreenADType = fullScreenADType == ShowADType::Normal ? ShowADType::GDT : ShowADType::Normal;
    fullscreenFirstCheck = false;
    fullScreenADType = ShowADType::Normal;
    engine::Log::Info("ads", "#########FullScreenShowType{}", static_cast<int>(fullScreenADType));
}

void AdManager::ShowUnsafeInterstitial() {
    // An active store channel replaces the facade here completely, even when its callback is empty
    // and nothing is shown.
    if (ChannelAds::Active()) {
        if (ChannelAds::current.ShowInterstitialVideo) ChannelAds::current.ShowInterstitialVideo();
        return;
    }
    AdManager* m = Instance();
    if (!m) return;
    m->CheckFullScreenADType();
    // The pick has to come before the show, since SetShowInterstitial writes to whichever target
    // is set at that moment.
    m->SetInterstitialSafe(false);
    m->SetShowInterstitial(true);
}

void AdManager::ShowOverAD() {
    AdManager* m = Instance();
    if (!m || ChannelAds::Active()) {
        TMADManager::ShowInterstitialAD();
        return;
    }
    // Read as the level end has always read it; the interval itself stays the per-frame rule.
    (void)TMAnalyst::GetFloatValue("OverFullScreenTimes", 60);
    // Showing sets the timer to 0 and Update adds to it each frame, so a second call within the
    // same frame finds 0 and shows nothing, while one after the next update can show again.
    if (m->overFullScreenTime > 0) {
        TMADManager::ShowInterstitialAD();
        m->overFullScreenTime = 0;
    }
}

void AdManager::ShowButtonInterstitial(const std::string& positionTag) {
    if (!m_tmInterface) return;
    const TamselInterface& r = *m_tmInterface;
    // The first two choices go straight to their adapter, so they neither reset a network timer
    // nor add to the "ShowInterstitialAD" count. Only the last one runs the usual pick, with the
    // unsafe switches.
    if (r.button_left_pop_switch == 1 && _adTMImpl && _adTMImpl->isInterstitialButtonLoaded()) {
        _adTMImpl->ShowInterstitialButton(positionTag);
    } else if (r.button_pavoad_pop_switch == 1 && _adPavoImp && _adPavoImp->isInterstitialLoaded()) {
        _adPavoImp->SetShowInterstitial(true);
    } else {
        SetInterstitialSafe(false);
        SetShowInterstitial(true);
    }
}

void AdManager::ShowSplashInterstitial() {
    // The value written does not matter: the splash adapter takes any write as a request to load a
    // splash, which shows itself once loaded.
    if (m_tmInterface && m_tmInterface->loading_bu_pop_switch == 1 && _adBUSpash)
        _adBUSpash->SetShowInterstitial(false);
}

bool AdManager::isSplashInterstitialLoaded() const {
    return ServiceConfig::IsOverSea() && m_tmInterface && m_tmInterface->loading_fb_pop_switch == 1 &&
           _facebookImp && _facebookImp->isInterstitialLoaded();
}

// --- rewarded videos ---------------------------------------------------------------

std::vector<AdManager::ShowADType> AdManager::ReadyRewardTypeList() {
    // Returns at most two entries, Normal first and GDT second. It also sets the rewarded target
    // as a side effect, so even a readiness query changes which adapter Normal stands for. Without
    // a record the target is left alone and only GDT can be listed.
    std::vector<ShowADType> list;
    if (m_tmInterface) {
        // Cleared first, so that an adapter which was ready at an earlier call cannot stay the
        // target after it has run out.
        _targetAdEncouragedInterstitial = nullptr;
        // ByteDance comes before Pavo: with both switched on and loaded, Normal means ByteDance,
        // and Pavo gets its turn only when ByteDance has nothing ready.
        if (m_tmInterface->encouraged_ad_strategy_buad_switch == 1 && _adBUReward &&
            _adBUReward->isInterstitialLoaded())
            _targetAdEncouragedInterstitial = _adBUReward.get();
        else if (m_tmInterface->encouraged_ad_strategy_pavoad_switch == 1 && _adPavoImp &&
                 _adPavoImp->isInterstitialLoaded())
            _targetAdEncouragedInterstitial = _adPavoImp.get();
        if (_targetAdEncouragedInterstitial && _targetAdEncouragedInterstitial->isInterstitialLoaded())
            list.push_back(ShowADType::Normal);
    }
    if (gdtReward.RewardIsLoaded && gdtReward.RewardIsLoaded()) list.push_back(ShowADType::GDT);
    return list;
}

bool AdManager::IsRewardReady() {
    AdManager* m = Instance();
    if (!m) {
        TMAnalyst::Event("TouchVideoButton", "InstanceNull");
        return false;
    }
    // With a channel active its answer is final; the adapters and GDT are not asked, and no event
    // is sent.
    if (ChannelAds::Active()) return ChannelAds::current.IsRewardReady && ChannelAds::current.IsRewardReady();
    if (m->ReadyRewardTypeList().empty()) {
        // Sent on each call that finds nothing ready, so polling this method every frame would
        // flood the statistics.
        TMAnalyst::Event("TouchVideoButton", "Null");
        return false;
    }
    return true;
}

bool AdManager::CheckRewardADType() {
    std::vector<ShowADType> list = ReadyRewardTypeList();
    if (list.empty()) return false;  // emptied since the button asked: nothing to show
    // Takes turns between the ready kinds. With Normal and GDT both ready, the id goes 0, 1, then
    // 2, which is past the end and returns to 0: Normal, GDT, Normal. With one kind ready the id
    // always falls back to 0.
    if (rewardFirstCheck) {
        rewardTypeID = 0;
        rewardFirstCheck = false;
    } else {
        rewardTypeID += 1;
    }
    // The list may have shrunk since the last rotation.
    if (rewardTypeID < 0 || rewardTypeID >= static_cast<int>(list.size())) rewardTypeID = 0;
    rewardADType = list[static_cast<size_t>(rewardTypeID)];
    // Normal is listed only with a target set, so the comparisons below cannot match a null target
    // with an adapter that was not made.
    if (rewardADType == ShowADType::GDT)
        TMAnalyst::Event("TouchVideoButton", "GDT");
    else if (_targetAdEncouragedInterstitial == _adBUReward.get())
        TMAnalyst::Event("TouchVideoButton", "BuAD");
    else if (_targetAdEncouragedInterstitial == _adPavoImp.get())
        TMAnalyst::Event("TouchVideoButton", "PavoAD");
    engine::Log::Info("ads", "#########RewardShowType{}", static_cast<int>(rewardADType));
    return true;
}

AdManager::RewardSource AdManager::SourceOf(const AdInterface* target) const {
    // The test for null matters: in review mode _adBUReward is null too, and a null target would
    // otherwise pass for a ByteDance reward.
    if (target && target == _adBUReward.get()) return RewardSource::BuReward;
    if (target && target == _adPavoImp.get()) return RewardSource::Pavo;
    return RewardSource::Other;
}

void AdManager::SetShowEncouragedInterstitial(bool value) {
    if (ChannelAds::Active()) {
        // The store channel serves every rewarded video of its build.
        if (!ChannelAds::current.IsRewardReady || !ChannelAds::current.IsRewardReady()) {
            engine::Log::Info("ads", "rewarded show asked with no ready channel video: nothing shown");
            return;
        }
        // Marked before the call, so that a close arriving while the show call still runs already
        // finds its source. The same order holds for GDT and the adapters below.
        rewardInFlight_ = RewardSource::Channel;
        if (ChannelAds::current.ShowReward) ChannelAds::current.ShowReward();
        return;
    }
    // Besides answering, this call sets rewardADType and the rewarded target that the code below
    // relies on, so it cannot be skipped or moved down.
    if (!CheckRewardADType()) {
        engine::Log::Info("ads", "rewarded show asked with no ready video: nothing shown");
        return;
    }
    if (rewardADType == ShowADType::GDT) {
        rewardInFlight_ = RewardSource::GDT;
        if (gdtReward.ShowRewardVideoAd) gdtReward.ShowRewardVideoAd();
        return;
    }
    if (AdInterface* target = _targetAdEncouragedInterstitial) {
        // A new show overwrites the mark of an earlier one; if that one came from another source,
        // its late close no longer matches and pays nothing.
        rewardInFlight_ = SourceOf(target);
        target->SetShowInterstitial(value);
    }
    // The target serves one show; the next CheckRewardADType looks for a ready adapter again.
    _targetAdEncouragedInterstitial = nullptr;
}

namespace {
// Used in log lines only. Leaving out a default label lets a compiler warn when a new source has
// no name here.
const char* SourceName(AdManager::RewardSource s) {
    switch (s) {
        case AdManager::RewardSource::None:
            return "none";
        case AdManager::RewardSource::BuReward:
            return "ByteDance reward";
        case AdManager::RewardSource::Pavo:
            return "engine video";
        case AdManager::RewardSource::GDT:
            return "GDT";
        case AdManager::RewardSource::Other:
            return "interstitial";
        case AdManager::RewardSource::Channel:
            return "store channel";
    }
    return "?";
}
}  // namespace

void AdManager::HandleonInterstitialClosed(RewardSource source) {
    // With a Pavo reward in flight, a close tagged Other is logged and the mark stays; the Pavo
    // close then pays and clears it, and a second Pavo close is ignored.
    if (rewardInFlight_ == RewardSource::None || source != rewardInFlight_) {
        engine::Log::Info("ads", "close from {} with no rewarded show of it in flight: nothing paid",
                          SourceName(source));
        return;
    }
    // Cleared before anything is notified: a listener that starts the next rewarded show sets a
    // new mark, which clearing afterwards would wipe out and so lose that reward.
    rewardInFlight_ = RewardSource::None;
    // Runs whether or not there are listeners; the event below comes after it.
    TMADManager::RewardComplete();
    if (!onInterstitialClosed.Empty()) {
        engine::Log::Info("ads", "&&&&&&&&&RewardFinish");
        onInterstitialClosed.Invoke();
    }
}

void AdManager::HandleonInterstitialNotFinishClosed(RewardSource source) {
    // The same match as for a paid close: an early close from another source leaves the running
    // show marked, so its reward can still be earned.
    if (rewardInFlight_ == RewardSource::None || source != rewardInFlight_) {
        engine::Log::Info("ads", "early close from {} with no rewarded show of it in flight",
                          SourceName(source));
        return;
    }
    // Giving up the mark here also means that a finished close arriving after the early one pays
    // nothing.
    rewardInFlight_ = RewardSource::None;
    TMADManager::RewardUnFinishClose();
    if (!onInterstitialNotFinishClosed.Empty()) {
        engine::Log::Info("ads", "&&&&&&&&&RewardUnFinish");
        onInterstitialNotFinishClosed.Invoke();
    }
}

}  // namespace Crashline
