/*
 * Decides when the rating, update and privacy prompts appear and acts on the button pressed. Start
 * obtains the switch record, without which the rating and update prompts do nothing. The Show
 * methods check their conditions and stored flags, then hand a tagged alert to the native side.
 * The reply returns as text through the handler set in Awake, and onAlertViewClick routes it by
 * that tag. Accepting a forced update also notes the time, which OnApplicationFocus has checked
 * when the player comes back.
 */
#include "game/ui/PopupManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/NativeAlert.h"
#include "engine/serial/Reflect.h"
#include "game/analytics/TMAnalyst.h"
#include "game/services/InterfaceManager.h"
#include "game/services/SdkPosConfig.h"
#include "game/services/TMChannelManager.h"
#include "game/ui/ExitAppPanel.h"
#include "game/ui/TipPanel.h"

namespace Crashline {
namespace {
engine::Ref<PopupManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });

// A flag that was never stored reads as 0, so a new installation starts with nothing shown,
// accepted or finished.
int GetFlag(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0);
}
void SetFlag(const char* key, int v) {
    engine::PlayerPrefs::SetInt(key, v);
    engine::PlayerPrefs::Save();
}

bool ChineseSystem() {
    auto lang = engine::Application::GetSystemLanguage();
    return lang == engine::SystemLanguage::Chinese || lang == engine::SystemLanguage::ChineseSimplified;
}
}  // namespace

ENGINE_COMPONENT(PopupManager) {
    t.Method("ShowUpdate", &PopupManager::ShowUpdate)
        .Method("ShowRate", &PopupManager::ShowRate)
        .Method("ShowPrivacy", &PopupManager::ShowPrivacy);
}

PopupManager* PopupManager::Instance() {
    return g_instance.Get();
}

const TamselInterface* PopupManager::CurrentRecord() {
    PopupManager* p = Instance();
    // Points into the manager's own copy, so a caller must not keep it beyond the manager's life.
    return p && p->_tmInterface ? &*p->_tmInterface : nullptr;
}

void PopupManager::Awake() {
    g_instance = this;
    // The back key's fall-back where the channel has no exit of its own.
    TMChannelManager::gameExit = [] { ExitAppPanel::Toggle(); };
    // The handler can be called after this object is destroyed, so it holds a Ref and tests it on
    // each reply.
    engine::Ref<PopupManager> self(this);
    engine::NativeAlert::Current().SetReplyHandler([self](const std::string& message) {
        if (PopupManager* p = self.Get())
            p->onAlertViewClick(message);
        else
            engine::Log::Warning("ui", "alert reply \"{}\" after the popup manager is gone", message);
    });
}

void PopupManager::OnDestroy() {
    // A newer manager may already have taken the slot; clearing it without this test would drop
    // that one. The listener added in Start captures this, so it has to be removed as well.
    if (g_instance.Get() == this) g_instance = nullptr;
    if (InterfaceManager* im = InterfaceManager::Instance()) im->onInterfaceFinish.RemoveOwner(this);
}

void PopupManager::Start() {
    InterfaceManager* im = InterfaceManager::Instance();
    if (!im || subscribed_) return;
    subscribed_ = true;
    // The record is announced once; a manager that starts after it takes the one already there.
    if (im->Finished())
        HandleonInterfaceFinish(im->tmInterface());
    else
        im->onInterfaceFinish.Add([this](const TamselInterface& r) { HandleonInterfaceFinish(r); }, this);
}

void PopupManager::HandleonInterfaceFinish(const TamselInterface& record) {
    _tmInterface = record;
}

bool PopupManager::HasFinishUpdate() {
    return GetFlag(kHasFinishUpdate) != 0;
}
void PopupManager::SetHasFinishUpdate(bool done) {
    SetFlag(kHasFinishUpdate, done ? 1 : 0);
}
int PopupManager::CurrentRateTime() {
    return GetFlag(kCurrentRateTime);
}
void PopupManager::SetCurrentRateTime(int n) {
    SetFlag(kCurrentRateTime, n);
}

void PopupManager::ToPrivacyURL() {
    TipPanel::OpenLink(TMIDConfig::PrivacyURL());
}
void PopupManager::ToTechnologyURL() {
    TipPanel::OpenLink(TMIDConfig::TechnologyURL());
}

void PopupManager::ShowAlertView(const std::string& title, int tag, const std::string& msg,
                                 const std::string& btnOK, const std::string& btnCancel) {
    engine::Log::Info("ui", "show dummy alert view");
    engine::NativeAlert::Current().Show({title, tag, msg, btnOK, btnCancel, false});
}

void PopupManager::ShowAlertViewWithFiveStars(const std::string& title, int tag, const std::string& msg,
                                              const std::string& btnOK, const std::string& btnCancel) {
    engine::Log::Info("ui", "show dummy alert view");
    engine::NativeAlert::Current().Show({title, tag, msg, btnOK, btnCancel, true});
}

void PopupManager::ShowRate() {
    if (!_tmInterface || _tmInterface->comment_ctrl_switch != 1 || GetFlag(kHaveShowGameRate) == 1) return;
    // Stored before the alert is raised, so it counts as shown even if the player never answers.
    SetFlag(kHaveShowGameRate, 1);
    const TamselInterface& r = *_tmInterface;
    using engine::Localization;
    std::string title = Localization::Get(kRateTitle), msg = Localization::Get(r.comment_content),
                ok = Localization::Get(r.comment_btnok), cancel = Localization::Get(r.comment_btncancel);
    if (TMAnalyst::GetIntValue("UnUseFiveStart", 0) != 0)
        ShowAlertView(title, kRateTag, msg, ok, cancel);
    else
        ShowAlertViewWithFiveStars(title, kRateTag, msg, ok, cancel);
}

// Counts occasions in a stored number, so progress survives a restart. With the default of 3 and a
// count of 0, two calls store 1 and 2; the third reaches 3, calls ShowRate and sets the count back
// to 0. ShowRate still applies its own conditions, and the count starts over whatever it decides.
// Once kHaveRate is set, nothing is counted.
void PopupManager::ToShowRate() {
    PopupManager* p = Instance();
    if (!p || GetFlag(kHaveRate) != 0) return;
    int next = TMAnalyst::GetIntValue("NextRateTime", 3);
    int n = CurrentRateTime() + 1;
    SetCurrentRateTime(n);
    if (n >= next) {
        p->ShowRate();
        SetCurrentRateTime(0);
    }
}

void PopupManager::ShowUpdate() {
    if (!_tmInterface || _tmInterface->itunes_update_ctrl_switch != 1) return;
    // A finished update silences only the forced prompt; an optional one can appear on every call.
    if (_tmInterface->itunes_is_forced == 1 && HasFinishUpdate()) return;
    const TamselInterface& r = *_tmInterface;
    using engine::Localization;
    ShowAlertView(Localization::Get(kUpdateTitle), kUpdateTag, Localization::Get(r.itunes_update_content),
                  Localization::Get(r.itunes_update_btnok), Localization::Get(r.itunes_update_btncancel));
    TMAnalyst::Event("ShowPopURL", r.itunes_updated_url);
}

bool PopupManager::ForcedUpdateTracked() const {
    return !HasFinishUpdate() && _tmInterface && _tmInterface->itunes_update_ctrl_switch != 0 &&
           _tmInterface->itunes_is_forced != 0;
}

bool PopupManager::IsForceUpdate() const {
    return ForcedUpdateTracked();
}

void PopupManager::SetUpdateLeaveTime() {
    // An optional update leaves toUpdateURL unset, so coming back from its link triggers no check.
    if (!ForcedUpdateTracked()) return;
    toUpdateURL = true;
    leaveSec = engine::WallClock::UnixSeconds();
}

void PopupManager::CheckUpdateLeaveTime() {
    if (!ForcedUpdateTracked()) return;
    // Time away stands in for having updated. With the default limit of 40, leaving at second 1000
    // and returning at 1025 gives 25 and raises the alert again; returning at 1040 gives 40 and
    // stores the update as finished.
    int64_t away = engine::WallClock::UnixSeconds() - leaveSec;
    if (away < TMAnalyst::GetIntValue("UpdateForcedSec", 40))
        ShowUpdate();
    else
        SetHasFinishUpdate(true);
}

void PopupManager::OnApplicationFocus(bool focused) {
    // Ordinary focus changes stop here; only a return from a forced update goes on, and clearing
    // the mark afterwards limits it to one check per trip.
    if (!focused || !toUpdateURL) return;
    CheckUpdateLeaveTime();
    toUpdateURL = false;
}

void PopupManager::ShowPrivacy() {
    if (GetFlag(kHavePrivacy) != 0) return;
    // These texts follow the system language and bypass the localization table used by the other
    // two prompts.
    if (ChineseSystem())
        ShowAlertView("隐私政策", kPrivacyTag, "点击接受 表示您已同意我们的隐私条款", "接受", "隐私条款");
    else
        ShowAlertView("Privacy Policy", kPrivacyTag,
                      "Click to accept that you have agreed to our privacy clause.", "Accept",
                      "Privacy Policy");
}

void PopupManager::onAlertViewClick(const std::string& message) {
    // For example, "300,1" gives tag 300 and button 1, the accepted privacy alert.
    auto reply = engine::ParseAlertReply(message);
    if (!reply) {
        engine::Log::Warning("ui", "alert reply \"{}\" is not \"tag,button\"; ignored", message);
        return;
    }
    switch (reply->tag) {
        case kPrivacyTag:
            // Only button 1 stores acceptance. Button 0 opens the policy and raises the alert
            // again, because reading it is not agreeing to it.
            if (reply->button == 1) {
                SetFlag(kHavePrivacy, 1);
            } else if (reply->button == 0) {
                ToPrivacyURL();
                ShowPrivacy();
            }
            break;
        case kUpdateTag:
            // Confirming does not mark the update finished; for a forced one, CheckUpdateLeaveTime
            // settles that on return.
            if (reply->button == 1 && _tmInterface) {
                const std::string url = _tmInterface->itunes_updated_url;
                TipPanel::OpenLink(url);
                TMAnalyst::Event("ToPopURL", url);
                onUpdateSure.Invoke();
                SetUpdateLeaveTime();
            }
            if (HasFinishUpdate()) break;
            // A forced update cannot be declined.
            if (_tmInterface && _tmInterface->itunes_update_ctrl_switch != 0 && reply->button == 0 &&
                _tmInterface->itunes_is_forced != 0)
                ShowUpdate();
            break;
        case kRateTag:
            // Only confirming sets kHaveRate, which ends the counting in ToShowRate.
            if (reply->button == 1 && _tmInterface) {
                TipPanel::OpenLink(_tmInterface->comment_download_link);
                SetFlag(kHaveRate, 1);
                onRateSure.Invoke();
            }
            break;
        default:
            break;
    }
}

}  // namespace Crashline
