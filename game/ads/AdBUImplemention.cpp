/*
 * Feeds the banner and interstitial ids to the shared bridge, starts its package and turns flag
 * writes into show or hide calls. Init has to run first: it sets the ids and publishes this object
 * through Instance(). The bridge is looked up again on each call, not kept.
 */
#include "game/ads/AdBUImplemention.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/services/TMIDManager.h"

namespace Crashline {
namespace {
AdBUImplemention* g_instance = nullptr;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

AdBUImplemention* AdBUImplemention::Instance() {
    return g_instance;
}

AdBUImplemention::~AdBUImplemention() {
    // A later Init on another adapter may own the pointer by now; the check keeps this destructor
    // from clearing that one.
    if (g_instance == this) g_instance = nullptr;
}

void AdBUImplemention::Init(const std::string& appID, const std::string& bannerID,
                            const std::string& initerialID) {
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return;
    // Reached only with a bridge, so an Init that finds none leaves Instance() unchanged.
    g_instance = this;
    ADBUManagerPavo::appID = appID;
    bridge->bannerID = bannerID;
    bridge->intersititialID = initerialID;
    // The build's identifier settings always win over the record.
    ADBUManagerPavo::appID = TMIDManager::PangleAppID();
    bridge->bannerID = TMIDManager::PangleBannerID();
    bridge->intersititialID = TMIDManager::PangleIntersititialID();
    engine::Log::Info("ads", "++++ADBUInit: appID{}intersititialID{}", appID, initerialID);
    // By now the bridge already holds the ids; only the package start is skipped.
    if (ADBUManagerPavo::appID.empty()) {
        engine::Log::Warning(
            "ads", "ByteDance start-up stopped: the channel settings have no application id (c_AppID)");
        return;
    }
    bridge->InitPackage();
}

void AdBUImplemention::SetShowBanner(bool value) {
    _showBanner = value;
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge) return;
    if (value)
        bridge->ShowExpressBannerAd();
    else
        bridge->HideExpressBannerAd();
}

void AdBUImplemention::SetShowInterstitial(bool value) {
    // The flag is stored even when nothing is shown; writing false changes the flag alone and
    // closes no advert.
    _showInterstitial = value;
    ADBUManagerPavo* bridge = ADBUManagerPavo::Instance();
    if (!bridge || !value) return;
    engine::Log::Info("ads", "_showBUInterstitial");
    bridge->ShowExpressInterstitialAd();
}

}  // namespace Crashline
