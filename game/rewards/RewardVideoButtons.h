#pragma once
// The rewarded-video buttons. Each asks the advert front door whether a video is ready,
// starts it, and remembers in a flag shared by its whole class that it asked; when the advert
// facade reports the video watched to the end, the class that asked (and only that one) grants
// its reward, once. Disabling any button of a class drops its pending reward (the player left
// the screen while the video played).
//
//   OverCoinVideoButton     results: the run's coins once more, with the doubled count-up
//   DefeatVideoButton       results after repeated failure: the next level of the mode opens
//   RepairCarVideoButton    free level: a fresh car where the old one stands
//   StoryLevelVideoButton   first locked level tile: that level opens
//   TopCoinVideoButton      menu top bar: 200 coins
//   FreeVideoButton         keys announced in a message (the profile keeps no keys)
//   CarRoomVideoButton      garage: one more video towards the shown car
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Crashline {

class StoryModelPanel;
class TimeModelPanel;
class CarShowPanel;

template <class Self>
class RewardVideoButton : public engine::Behaviour {
  public:
    /// A video started by this class whose reward is pending; one flag per class.
    static inline bool videoWait = false;

    /// The button's click: the loading message when no video is ready, else the video.
    virtual void VideoButton();
    /// The facade's completion: the reward when this class asked for the video.
    void HandleonInterstitialClosed();
    /// The facade's early close: no reward, and a message that it needs the whole video.
    void HandleonInterstitialNotFinishClosed();
    static constexpr const char* kWholeVideoKey = "看完整个视频才能获得奖励";
    virtual void VideoSuccess() = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Whether a rewarded video can be shown now.
    virtual bool IsReady() const;
    /// Starts the video and marks the class as waiting.
    void StartVideo();
};

class OverCoinVideoButton : public RewardVideoButton<OverCoinVideoButton> {
  public:
    void VideoSuccess() override;
};

class DefeatVideoButton : public RewardVideoButton<DefeatVideoButton> {
  public:
    void VideoSuccess() override;
};

class RepairCarVideoButton : public RewardVideoButton<RepairCarVideoButton> {
  public:
    void VideoSuccess() override;

  protected:
    void Start() override;
};

class StoryLevelVideoButton : public RewardVideoButton<StoryLevelVideoButton> {
  public:
    engine::Ref<StoryModelPanel> storyModelPanel;
    engine::Ref<Crashline::TimeModelPanel> TimeModelPanel;

    void VideoSuccess() override;
};

class TopCoinVideoButton : public RewardVideoButton<TopCoinVideoButton> {
  public:
    void VideoSuccess() override;
};

class FreeVideoButton : public RewardVideoButton<FreeVideoButton> {
  public:
    engine::Ref<engine::ui::Text> countText;
    int getCount = 1;

    void VideoSuccess() override;

  protected:
    void Start() override;
    bool IsReady() const override;
};

class CarRoomVideoButton : public RewardVideoButton<CarRoomVideoButton> {
  public:
    engine::Ref<CarShowPanel> carShowPanel;

    /// Asks for the car before the shown one first: cars are earned in catalogue order.
    void VideoButton() override;
    void VideoSuccess() override;

  protected:
    /// P on a keyboard credits a pending video at once (a developer's shortcut).
    void Update() override;
};

}  // namespace Crashline
