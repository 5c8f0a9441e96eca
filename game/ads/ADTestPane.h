#pragma once
// ADTestPane: the advert test panel. Its buttons write straight to the AdManager's
// properties, past the front door's cool-downs; the banner buttons do nothing.
#include "engine/core/Behaviour.h"

namespace Crashline {

class ADTestPane : public engine::Behaviour {
  public:
    void ShowInterstitial();
    void ShowVideo();
    void ShowSplash();
    void ShowReward();
    void ShowBanner() {}
    void HideBanner() {}
};

}  // namespace Crashline
