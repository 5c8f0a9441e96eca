#pragma once
// TMSDKDemo: the service demo panel. It shows the build's channel ("渠道：TapTap") and offers
// one button per channel operation and per advert placement, all through the front doors
// (TMChannelManager, TMADManager).
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Crashline {

class TMSDKDemo : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> text;
    /// Shows how many rewarded videos completed and how many were closed early.
    engine::Ref<engine::ui::Text> rewardText;
    int completed = 0, unfinished = 0;

    void Login();
    void Certification();
    void Privacy();
    void Jump();
    void ShowBanner();
    void HideBanner();
    void ShowSplash();
    void ShowInterstitial();
    void ShowReward();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowCounts();
};

}  // namespace Crashline
