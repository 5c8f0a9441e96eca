/*
 * Holds the one set of channel operations and routes the end of a channel's rewarded video:
 * AdManager gets the result if it has a Channel reward in flight, otherwise TMADManager does.
 */
#include "game/ads/ChannelAds.h"

#include "engine/core/ProcessState.h"
#include "game/ads/AdManager.h"
#include "game/ads/TMADManager.h"

namespace Crashline {

ChannelAds ChannelAds::current;

static engine::ProcessStateHook g_reset([] { ChannelAds::current = {}; });

void ChannelAds::Release(const void* owner) {
    // A bridge that goes away late must not wipe the operations of one that has since replaced it.
    if (current.owner == owner) current = {};
}

void ChannelAds::ReportReward(bool complete) {
    AdManager* m = AdManager::Instance();
    if (m && m->RewardInFlight() == AdManager::RewardSource::Channel) {
        if (complete)
            m->HandleonInterstitialClosed(AdManager::RewardSource::Channel);
        else
            m->HandleonInterstitialNotFinishClosed(AdManager::RewardSource::Channel);
        return;
    }
    if (complete)
        TMADManager::RewardComplete();
    else
        TMADManager::RewardUnFinishClose();
}

}  // namespace Crashline
