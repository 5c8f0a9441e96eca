#include "game/channels/OppoPavoManager.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/ChannelText.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/services/ConsentGate.h"
#include "game/services/SDKManager.h"
#include "game/services/TMChannelManager.h"
#include "game/services/TMSDKCanvas.h"
#include "game/services/TMUtils.h"

namespace Crashline {
namespace {

constexpr const char* kGameCenter = "com.nearme.game.sdk.GameCenterSDK";
constexpr const char* kCallbacks = "com.nearme.game.sdk.callback.";
engine::Ref<OppoPavoManager> g_instance;
// hasLogin is static so that a login outlasts the component; it therefore has to be reset here
// with the instance.
engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    OppoPavoManager::hasLogin = false;
});

engine::AndroidJavaObject GameCenter() {
    return engine::AndroidJavaClass(kGameCenter).CallStatic<engine::AndroidJavaObject>("getInstance");
}

}  // namespace

bool OppoPavoManager::hasLogin = false;

ENGINE_COMPONENT(OppoPavoManager) {
    t.Method("DoLogin", &OppoPavoManager::DoLogin)
        .Method("JumpLeisureSubject", &OppoPavoManager::JumpLeisureSubject)
        .Method("ExitGame", &OppoPavoManager::ExitGame);
}
ENGINE_COMPONENT(OppoLoginPopUp) {
    t.Method("LoginButton", &OppoLoginPopUp::LoginButton).Method("QuitButton", &OppoLoginPopUp::QuitButton);
}

OppoPavoManager* OppoPavoManager::Instance() {
    return g_instance.Get();
}

void OppoPavoManager::Awake() {
    UseInGameChannelDialogs();
    engine::Ref<OppoPavoManager> self = this;
    // The back key reaches the channel's own exit.
    TMChannelManager::channelExit = [self] {
        if (OppoPavoManager* m = self.Get()) m->ExitGame();
    };
    g_instance = this;
    // The secret is a build setting (placeholder in the shipped settings), never content.
    std::string secret = BuildSettings::Get("OppoAppSecret");
    if (secret.empty())
        engine::Log::Warning("channel", "OPPO game centre: no app secret set (OppoAppSecret)");
    // The game centre starts only once consent is known, whatever the start.
    ConsentGate::WhenOpen(this, [secret] {
        engine::AndroidJavaClass(kGameCenter).CallStatic("init", secret, TMUtils::GetActivity());
    });
}

void OppoPavoManager::Start() {}

void OppoPavoManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
    // The popup hangs under the publisher's canvas, not under this object, so it has to be
    // destroyed separately.
    if (engine::GameObject* p = popup_.Get()) engine::Object::Destroy(p);
}

void OppoPavoManager::LateUpdate() {
    // The login prompt waits for consent: the consent popup sits on the same canvas.
    if (!consented_) {
        consented_ = ConsentGate::IsOpen();
        if (!consented_) return;
    }
    if (untilFirstCheck_ > 0) {
        untilFirstCheck_ -= engine::Time::UnscaledDeltaTime();
        return;
    }
    CheckLogin();
}

// Brings the popup in line with the login flags and can be called every frame. Logged in: remove
// it. Popup present: only adjust its visibility. Neither: create it.
void OppoPavoManager::CheckLogin() {
    if (hasLogin) {
        if (engine::GameObject* p = popup_.Get()) {
            engine::Object::Destroy(p);
            popup_ = nullptr;
        }
        return;
    }
    if (engine::GameObject* p = popup_.Get()) {
        // Out of the way while the game centre's screen is up; back if the login failed.
        if (p->ActiveSelf() == loggingIn_) p->SetActive(!loggingIn_);
        return;
    }
    TMSDKCanvas* canvas = TMSDKCanvas::Instance();
    engine::GameObject* proto = engine::Resources::LoadTemplate(kPopupTemplate);
    if (!canvas || !proto) {
        engine::Log::Error("channel", "OPPO login popup: no publisher canvas or template");
        // It also keeps the error from being logged again on every frame.
        hasLogin = true;  // nothing to wait behind; the game goes on
        return;
    }
    engine::GameObject* popup = engine::Instantiate(proto, canvas->GetTransform(), false);
    popup->SetName("OppoLoginPopUp");
    if (auto* rt = popup->GetComponent<engine::ui::RectTransform>()) rt->Stretch();
    // Storing it makes the next frame take the branch above instead of creating a second popup.
    popup_ = popup;
}

void OppoPavoManager::DoLogin() {
    auto cb = std::make_shared<engine::AndroidJavaProxy>(std::string(kCallbacks) + "ApiCallback");
    engine::Ref<OppoPavoManager> self = this;
    cb->On("onSuccess", [self](const engine::JavaArgs& a) {
        engine::Log::Info("channel", "$$$$$Success {}", ArgText(a, 0));
        // Set outside the manager check because it is static: the login counts even if this
        // manager has gone.
        hasLogin = true;
        if (OppoPavoManager* m = self.Get()) m->loggingIn_ = false;
    });
    cb->On("onFailure", [self](const engine::JavaArgs& a) {
        engine::Log::Info("channel", "$$$$$onFailure {} {}", ArgText(a, 0), ArgText(a, 1));
        if (OppoPavoManager* m = self.Get()) m->loggingIn_ = false;
    });
    // Set before the call, so that a callback arriving during doLogin is not overwritten and the
    // popup left hidden.
    loggingIn_ = true;
    GameCenter().Call("doLogin", TMUtils::GetActivity(), cb);
}

// Only logs the answer; no flag changes, so the login popup does not depend on it.
void OppoPavoManager::GetVerifiedInfo() {
    auto cb = std::make_shared<engine::AndroidJavaProxy>(std::string(kCallbacks) + "ApiCallback");
    cb->On("onSuccess", [](const engine::JavaArgs& a) {
        engine::Log::Info("channel", "oppo_verified {}", ArgText(a, 0));
    });
    cb->On("onFailure", [](const engine::JavaArgs& a) {
        engine::Log::Info("channel", "oppo_verified_failure {}", ArgText(a, 1));
    });
    GameCenter().Call("doGetVerifiedInfo", cb);
}

void OppoPavoManager::JumpLeisureSubject() {
    GameCenter().Call("jumpLeisureSubject");
}

void OppoPavoManager::ExitGame() {
    auto cb = std::make_shared<engine::AndroidJavaProxy>(std::string(kCallbacks) + "GameExitCallback");
    // Asking to exit does not close the game by itself; it quits when the game centre calls
    // exitGame back.
    cb->On("exitGame", [](const engine::JavaArgs&) { engine::Application::Quit(); });
    GameCenter().Call("onExit", TMUtils::GetActivity(), cb);
}

void OppoLoginPopUp::LoginButton() {
    if (OppoPavoManager* m = OppoPavoManager::Instance()) m->DoLogin();
}

void OppoLoginPopUp::QuitButton() {
    engine::Application::Quit();
}

}  // namespace Crashline
