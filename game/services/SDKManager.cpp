/*
 * Builds the service layer from templates and passes login and exit on to the channel code. Awake
 * copies the common service template first and then the bridge picked by the channel setting;
 * login follows at the end of the frame. The services inside the common copy are switched on when
 * both the copy exists and the consent gate is open. Either may happen first, so both CreateSDK
 * and StartServices try to activate them.
 */
#include "game/services/SDKManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "game/services/ChannelSetting.h"
#include "game/services/ConsentGate.h"
#include "game/services/TMChannelManager.h"

namespace Crashline {
namespace {
engine::Ref<SDKManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(SDKManager) {
    t.Field("authMgr", &SDKManager::authMgr)
        .Field("TamselSDK", &SDKManager::TamselSDK)
        .Field("OppoSDK", &SDKManager::OppoSDK)
        .Field("VivoSDK", &SDKManager::VivoSDK)
        .Field("XiaomiSDK", &SDKManager::XiaomiSDK)
        .Field("HuaweiSDK", &SDKManager::HuaweiSDK)
        .Field("_4399_SDK", &SDKManager::_4399_SDK)
        .Field("JiuYou", &SDKManager::JiuYou)
        .Field("JuheSDK", &SDKManager::JuheSDK)
        .Field("MomoyuSDK", &SDKManager::MomoyuSDK)
        .Field("WechatSDK", &SDKManager::WechatSDK);
}

SDKManager* SDKManager::Instance() {
    return g_instance.Get();
}

void SDKManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    // Set unconditionally, so the newest manager becomes the instance; OnDestroy compares before
    // clearing, so an older one going away does not unregister it.
    g_instance = this;
    CreateSDK(TamselSDK.Get());
    CreateChannelSDK();
}

// Picks the bridge template by channel type and places at most one copy. A channel without a
// bridge is logged as information, a bridge channel whose template is unset as an error; either
// way the game goes on without one.
void SDKManager::CreateChannelSDK() {
    const ChannelInfo& channel = ChannelSetting::Current();
    using T = TMIDManager::ChannelType;
    engine::GameObject* proto = nullptr;
    switch (channel.type) {
        case T::Xiaomi:
            proto = XiaomiSDK.Get();
            break;
        case T::Oppo:
            proto = OppoSDK.Get();
            break;
        case T::Vivo:
            proto = VivoSDK.Get();
            break;
        case T::Huawei:
            proto = HuaweiSDK.Get();
            break;
        case T::JiuYou:
            proto = JiuYou.Get();
            break;
        case T::Taptap_Juhe:
            proto = JuheSDK.Get();
            break;
        case T::_4399:
            proto = _4399_SDK.Get();
            break;
        case T::Momoyu_Juhe:
            proto = MomoyuSDK.Get();
            break;
        // The setting "Wechat" maps to this type in the channel table, so it selects WechatSDK;
        // the TamselSDK template is the common one, already copied by CreateSDK.
        case T::Tamsel:
            proto = WechatSDK.Get();
            break;
        // Of the channels in the table, TapTap and Hykb end up here.
        default:
            engine::Log::Info("services", "channel {}: no store bridge", channel.name);
            return;
    }
    if (!proto) {
        engine::Log::Error("services", "channel {}: its bridge template is not set", channel.name);
        return;
    }
    engine::Log::Info("services", "****************SDKName{}", proto->Name());
    if (engine::GameObject* copy = engine::Instantiate(proto, GetTransform(), false)) {
        // Gives the copy exactly the template's name, whatever name Instantiate chose.
        copy->SetName(proto->Name());
        channelCopy_ = copy;
    }
    engine::Log::Info("services", "****************SDKNameFinish{}", proto->Name());
}

void SDKManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
}

// Without a template there is no service copy, and ActivateServices then has nothing to switch on.
void SDKManager::CreateSDK(engine::GameObject* proto) {
    if (!proto) return;
    engine::Log::Info("services", "****************SDKName{}", proto->Name());
    engine::GameObject* copy = engine::Instantiate(proto, GetTransform(), false);
    if (copy) {
        copy->SetName(proto->Name());
        serviceCopy_ = copy;
    }
    engine::Log::Info("services", "****************SDKNameFinish{}", proto->Name());
    // Covers consent that was known before this copy existed: StartServices then found no copy to
    // activate and does nothing when called again.
    if (ConsentGate::IsOpen()) ActivateServices();
}

void SDKManager::StartServices() {
    if (ConsentGate::IsOpen()) return;
    engine::Log::Info("services", "privacy consent known: the publisher's services start");
    // The gate opens first: the services that wake up now may record at once.
    ConsentGate::Open();
    // With no manager yet, opening the gate is enough, since CreateSDK checks it once the copy is
    // made.
    if (SDKManager* m = Instance()) m->ActivateServices();
}

bool SDKManager::ServicesStarted() {
    return ConsentGate::IsOpen();
}

// Does nothing while the copy is absent or has no child of the expected name, so it can be called
// from either path without checks.
void SDKManager::ActivateServices() {
    engine::GameObject* copy = serviceCopy_.Get();
    if (!copy) return;
    engine::Transform* services = copy->GetTransform()->Find(kServicesChild);
    if (services) services->GetGameObject()->SetActive(true);
}

void SDKManager::Start() {
    StartCoroutine(LoginAfterFirstFrame());
}

// Waiting for the end of the frame lets Awake finish placing the bridge before the channel is
// asked to log in. Being static, the routine uses no member of the manager after the wait.
engine::Routine SDKManager::LoginAfterFirstFrame() {
    co_await engine::WaitForEndOfFrame{};
    TMChannelManager::Login();
}

// GetKeyDown reports the press and not the holding, so a held key asks for one exit; two of these
// keys pressed in the same frame also give a single call.
void SDKManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    // Escape is the Android back key.
    if (Input::GetKeyDown(KeyCode::Menu) || Input::GetKeyDown(KeyCode::Escape) ||
        Input::GetKeyDown(KeyCode::Home))
        TMChannelManager::Exit();
}

void SDKManager::StartAuth() {
    // An unset or destroyed authentication object makes this a no-op.
    if (engine::GameObject* g = authMgr.Get()) g->SetActive(true);
}

}  // namespace Crashline
