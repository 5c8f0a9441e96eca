#pragma once
// OppoPavoManager: the OPPO game centre: its start with the build's app secret (the setting
// "OppoAppSecret"), the login the game waits for behind the popup "OppoLoginPopUp", the
// verified-info query, the leisure page and the exit dialog. Lives with the service layer.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class OppoPavoManager : public engine::Behaviour {
  public:
    static constexpr const char* kPopupTemplate = "Protos/SDK/OppoLoginPopUp";
    static constexpr float kFirstCheckSeconds = 1;
    static OppoPavoManager* Instance();
    static bool hasLogin;

    void DoLogin();
    void GetVerifiedInfo();
    void JumpLeisureSubject();
    void ExitGame();
    engine::GameObject* LoginPopUp() const { return popup_.Get(); }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void CheckLogin();
    engine::Ref<engine::GameObject> popup_;
    float untilFirstCheck_ = kFirstCheckSeconds;
    bool consented_ = false;
    bool loggingIn_ = false;  // the game centre's own login screen is up
};

/// The login popup's buttons.
class OppoLoginPopUp : public engine::Behaviour {
  public:
    void LoginButton();
    void QuitButton();
};

}  // namespace Crashline
