#pragma once
// SDKManager: starts the publisher's service layer. It keeps itself alive across scene loads,
// makes a copy of the service template (TamselSDK) as its child, asks the channel to log in
// at the end of the first frame, and passes the Android back key to the channel's exit.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class SDKManager : public engine::Behaviour {
public:
    static SDKManager* Instance();

    engine::Ref<engine::GameObject> authMgr;  // the real-name authentication object
    engine::Ref<engine::GameObject> TamselSDK;
    engine::Ref<engine::GameObject> OppoSDK, VivoSDK, XiaomiSDK, HuaweiSDK, _4399_SDK, JiuYou, JuheSDK, MomoyuSDK;

    /// Activates the authentication object (no caller in this game).
    void StartAuth();
    /// The live copy of the service template, or nullptr.
    engine::GameObject* ServiceObject() const { return serviceCopy_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateSDK(engine::GameObject* proto);
    static engine::Routine LoginAfterFirstFrame();
    engine::Ref<engine::GameObject> serviceCopy_;
};

}  // namespace Crashline
