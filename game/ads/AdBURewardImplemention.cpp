/*
 * Passes the rewarded video's placement id to the shared bridge, then shows the advert or reports
 * its readiness through it. The advert itself is held by the bridge, so this adapter keeps only
 * the id.
 */
#include "game/ads/AdBURewardImplemention.h"

#include "engine/core/Log.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/services/TMIDManager.h"

namespace Crashline {

void AdBURewardImplemention::Init(const std::string& rewardedVideoID) {
    id_ = rewardedVideoID;
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return;
    bridge->rewardID = rewardedVideoID;
    bridge->rewardID = TMIDManager::PangleRewardID();
    // Reads back the id that won, so PlacementId() matches the bridge; without a bridge it keeps
    // the record's id.
    id_ = bridge->rewardID;
    if (id_.empty())
        engine::Log::Warning("ads",
                             "AdBURewardImplemention: the channel settings have no placement id; not loaded");
}

void AdBURewardImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (ADBUManagerPavo* bridge = ADBUManagerPavo::Instance()) bridge->ShowExpressRewardAd();
}

bool AdBURewardImplemention::isInterstitialLoaded() {
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return false;
    if (bridge->IsRewardReady()) return true;
    engine::Log::Info("ads", "!!!!!!!!!!!!!!!!!!!!BUADReward_IsNotReady_Reload");
    // The query itself asks for a load but still answers false; only a later query can see the
    // result.
    bridge->LoadExpressRewardAd();
    return false;
}

}  // namespace Crashline
