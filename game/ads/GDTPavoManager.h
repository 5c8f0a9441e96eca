#pragma once
// GDTPavoManager: the bridge to the Tencent GDT advert package. When it starts it
// initialises the package and its conversion-action module, waits 3 s, then loads a
// rewarded video and a full-screen video, whatever the switch record says. While it exists
// it is the facade's GDT rewarded source (AdManager::gdtReward). All its logs go under kTag.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/ads/GDTIntersititial.h"
#include "game/ads/GDTRewardVideo.h"

namespace Crashline {

class GDTPavoManager : public engine::Behaviour {
  public:
    static constexpr const char* kTag = "GDT";
    static GDTPavoManager* Instance();

    engine::Ref<GDTIntersititial> gdtIntersititial;
    engine::Ref<GDTRewardVideo> gdtRewardVideo;

    static std::string appid();
    static std::string rewardVideoPosId();
    static std::string intersititialFullScreenVideoPosId();

    /// The rewarded video's loaded flag; when not loaded, logs and starts a load (unless
    /// one is under way or backing off after an error).
    bool RewardIsLoaded();
    void ShowRewardVideoAd();
    bool FullScreenIsLoaded() const;
    void ShowFullScreenVideoAd();
    void LoadRewardVideoAD();
    void LoadFullScreenVideoAd();
    void LoadFullScreenVideoAdDelay(float seconds);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static engine::Routine StartUp(engine::Ref<GDTPavoManager> self);
};

}  // namespace Crashline
