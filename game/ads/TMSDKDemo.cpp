/*
 * Connects a test panel's buttons to TMChannelManager and TMADManager and shows the reward results
 * that come back. Start writes the channel text, the button methods forward their call, and reward
 * events raise a counter and redraw the counts while the panel is enabled.
 */
#include "game/ads/TMSDKDemo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "game/ads/TMADManager.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMIDManager.h"

namespace Crashline {

namespace {
// A localized format text; an entry with broken braces falls back to the key itself.
template <class... A>
std::string Format(const char* key, const A&... args) {
    // fmt::runtime is needed because the localized text is known only at run time; a bad one
    // throws format_error. The key is itself a valid format text, so it serves as the fallback:
    // counts 2 and 1 turn "奖励完成 {0}    未完成 {1}" into "奖励完成 2    未完成 1".
    try {
        return fmt::format(fmt::runtime(engine::Localization::Get(key)), args...);
    } catch (const fmt::format_error&) {
        return fmt::format(fmt::runtime(key), args...);
    }
}
}  // namespace

ENGINE_COMPONENT(TMSDKDemo) {
    t.Field("text", &TMSDKDemo::text)
        .Field("rewardText", &TMSDKDemo::rewardText)
        .Method("Login", &TMSDKDemo::Login)
        .Method("Certification", &TMSDKDemo::Certification)
        .Method("Privacy", &TMSDKDemo::Privacy)
        .Method("Jump", &TMSDKDemo::Jump)
        .Method("ShowBanner", &TMSDKDemo::ShowBanner)
        .Method("HideBanner", &TMSDKDemo::HideBanner)
        .Method("ShowSplash", &TMSDKDemo::ShowSplash)
        .Method("ShowInterstitial", &TMSDKDemo::ShowInterstitial)
        .Method("ShowReward", &TMSDKDemo::ShowReward);
}

void TMSDKDemo::Start() {
    if (text) text->text = Format("渠道：{0}", TMIDManager::ChannelID());
    ShowCounts();
}

void TMSDKDemo::OnEnable() {
    // The events are class-wide, so rewards started elsewhere count too. Passing this as owner
    // lets OnDisable remove the handlers; without that they would pile up on each enable and could
    // outlive the panel.
    TMADManager::onRewardComplete.Add([this] { ++completed, ShowCounts(); }, this);
    TMADManager::onRewardUnFinish.Add([this] { ++unfinished, ShowCounts(); }, this);
}

void TMSDKDemo::OnDisable() {
    TMADManager::onRewardComplete.RemoveOwner(this);
    TMADManager::onRewardUnFinish.RemoveOwner(this);
}

void TMSDKDemo::ShowCounts() {
    if (rewardText) rewardText->text = Format("奖励完成 {0}    未完成 {1}", completed, unfinished);
}

void TMSDKDemo::Login() {
    TMChannelManager::Login();
}
void TMSDKDemo::Certification() {
    TMChannelManager::Certification();
}
void TMSDKDemo::Privacy() {
    TMChannelManager::Privacy();
}
void TMSDKDemo::Jump() {
    TMChannelManager::Jump();
}
void TMSDKDemo::ShowBanner() {
    TMADManager::ShowBanner();
}
void TMSDKDemo::HideBanner() {
    TMADManager::HideBanner();
}
void TMSDKDemo::ShowSplash() {
    TMADManager::ShowSpashAD();
}
void TMSDKDemo::ShowInterstitial() {
    TMADManager::ShowInterstitialAD();
}

void TMSDKDemo::ShowReward() {
    if (TMADManager::IsRewardReady())
        TMADManager::ShowRewardAD();
    else
        engine::Log::Info("ads", "demo: no rewarded video ready yet");
}

}  // namespace Crashline
