#pragma once
// ChannelAds: where a store channel's bridge takes over the advert front door. A channel
// build's bridge fills in its operations when it is made and clears them when it goes;
// TMADManager and AdManager then send banners, interstitials, splashes and rewarded videos to
// it instead of the publisher's networks. The bridge reports a rewarded video's end with
// ReportReward, which goes through AdManager's completion path, so the video button that
// asked is paid once (and nothing else is).
#include <functional>

namespace Crashline {

struct ChannelAds {
    std::function<bool()> IsRewardReady;
    std::function<void()> ShowReward;
    std::function<void()> ShowInterstitialImage;
    std::function<void()> ShowInterstitialVideo;
    std::function<void()> ShowBanner;
    std::function<void()> HideBanner;
    std::function<void()> ShowSplash;
    const void* owner = nullptr;

    /// The running bridge's operations (empty in a build without one).
    static ChannelAds current;
    static bool Active() { return current.owner != nullptr; }
    /// Clears `current` when `owner` set it.
    static void Release(const void* owner);
    /// The channel's rewarded video ended: watched to the end (`complete`) or closed early.
    /// With a rewarded show of the channel in flight this is AdManager's completion path;
    /// otherwise (a demo button showed it) only TMADManager's reward events are raised.
    static void ReportReward(bool complete);
};

}  // namespace Crashline
