#pragma once
// UIMgr: the Xiaomi build's advert test panel; its buttons call the Xiaomi bridge.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace Crashline {

class UIMgr : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Button> Splash, Interstitial, RewardVideo, OpenBanner, CloseBanner, AgreeBtn;

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Crashline
