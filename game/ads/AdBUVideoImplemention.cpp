/*
 * Hands the placement id to the shared ByteDance bridge and forwards show requests to it, holding
 * no advert object of its own. Without a bridge, Init leaves id_ at the record's id and a show
 * only stores the flag.
 */
#include "game/ads/AdBUVideoImplemention.h"

#include "engine/core/Log.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/services/TMIDManager.h"

namespace Crashline {

void AdBUVideoImplemention::Init(const std::string& fullscreenVideoID) {
    id_ = fullscreenVideoID;
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return;
    bridge->videoID = fullscreenVideoID;
    bridge->videoID = TMIDManager::PangleIntersititialID();
    id_ = bridge->videoID;
    // id_ now holds the identifier setting, so an empty setting warns even when the record carried
    // an id.
    if (id_.empty())
        engine::Log::Warning("ads",
                             "AdBUVideoImplemention: the channel settings have no placement id; not loaded");
}

void AdBUVideoImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (ADBUManagerPavo* bridge = ADBUManagerPavo::Instance()) bridge->ShowExpressFullScreenVideoAd();
}

bool AdBUVideoImplemention::isInterstitialLoaded() {
    return true;
}

}  // namespace Crashline
