/*
 * Init stores and logs the application id; a show request only records its flag and logs, so no
 * close event follows.
 */
#include "game/ads/AdVungleImplemention.h"

#include "engine/core/Log.h"

namespace Crashline {

void AdVungleImplemention::Init(const std::string& id) {
    appID = id;
    engine::Log::Info("ads", "AdVungleImplemention init:\nappID = {}", id);
}

void AdVungleImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (value) engine::Log::Info("ads", "_showInterstitial");
}

}  // namespace Crashline
