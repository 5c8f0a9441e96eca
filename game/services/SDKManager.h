#pragma once
// SDKManager: starts the publisher's service layer. It keeps itself alive across scene loads,
// makes a copy of the service template (TamselSDK) as its child, asks the channel to log in
// at the end of the first frame, and passes the Android back key to the channel's exit.
//
// The template's child "Services" holds everything that records or sends (switch record,
// analytics, the event log, play days, prompts). It stays inactive until the player's privacy
// consent is known in this run (StartServices), so nothing is recorded or sent before consent;
// the rest of the template (the publisher canvas with the consent popup) is there at once.
//
// A store channel's build (the "Channel" setting) also gets a copy of that channel's bridge
// template (XiaomiSDK, OppoSDK, ...) as a child, right after the service template; the bridges
// load no advert before consent. TapTap has no bridge.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class SDKManager : public engine::Behaviour {
  public:
    static SDKManager* Instance();

    engine::Ref<engine::GameObject> authMgr;  // the real-name authentication object
    engine::Ref<engine::GameObject> TamselSDK;
    engine::Ref<engine::GameObject> OppoSDK, VivoSDK, XiaomiSDK, HuaweiSDK, _4399_SDK, JiuYou, JuheSDK,
        MomoyuSDK, WechatSDK;

    /// Activates the authentication object (no caller in this game).
    void StartAuth();
    static constexpr const char* kServicesChild = "Services";

    /// Consent is known in this run: the services of the live copy start now (or as soon as
    /// the copy is made). Later calls do nothing.
    static void StartServices();
    /// True once StartServices ran in this run.
    static bool ServicesStarted();
    /// The live copy of the service template, or nullptr.
    engine::GameObject* ServiceObject() const { return serviceCopy_.Get(); }
    /// The live copy of the channel's bridge template, or nullptr (TapTap places none).
    engine::GameObject* ChannelObject() const { return channelCopy_.Get(); }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void CreateSDK(engine::GameObject* proto);
    void CreateChannelSDK();
    void ActivateServices();
    static engine::Routine LoginAfterFirstFrame();
    engine::Ref<engine::GameObject> serviceCopy_;
    engine::Ref<engine::GameObject> channelCopy_;
};

}  // namespace Crashline
