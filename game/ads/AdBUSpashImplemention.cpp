/*
 * Hands the splash placement id to the shared bridge and requests a splash on each flag write. No
 * splash is loaded ahead by this adapter: Init only stores the id.
 */
#include "game/ads/AdBUSpashImplemention.h"

#include "engine/core/Log.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/services/TMIDManager.h"

namespace Crashline {

void AdBUSpashImplemention::Init(const std::string& splashID) {
    id_ = splashID;
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return;
    bridge->splashID = splashID;
    bridge->splashID = TMIDManager::PangleSpashID();
    // PlacementId() then reports the setting's id, not the argument.
    id_ = bridge->splashID;
    if (id_.empty())
        engine::Log::Warning("ads",
                             "AdBUSpashImplemention: the channel settings have no placement id; not loaded");
}

void AdBUSpashImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (ADBUManagerPavo* bridge = ADBUManagerPavo::Instance()) bridge->LoadExpressSplashAd();
}

bool AdBUSpashImplemention::isInterstitialLoaded() {
    // Does not ask the bridge, so true is no proof that a splash is held.
    return true;
}

}  // namespace Crashline
