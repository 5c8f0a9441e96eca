/*
 * Init hands the application id to the engine's video service, and a show gives that service a
 * callback which turns its result into one of two close events. The show goes ahead only if the
 * service is ready at that moment; an earlier request is dropped, not queued, and raises no event.
 */
#include "game/ads/AdPavoImplemention.h"

#include "engine/core/Log.h"
#include "engine/sdk/VideoAdService.h"

namespace Crashline {

void AdPavoImplemention::Init(const std::string& appID) {
    appID_ = appID;
    engine::Log::Info("ads", "AdPavoImplemention init:\nappID = {}", appID);
    if (appID.empty()) {
        engine::Log::Warning(
            "ads", "the engine's video-advert service is not started: no application id (PavoAppID)");
        return;
    }
    engine::VideoAdService::Initialize(appID);
}

void AdPavoImplemention::SetShowInterstitial(bool value) {
    _showInterstitial = value;
    if (!value) return;
    engine::Log::Info("ads", "_showInterstitial");
    if (!engine::VideoAdService::IsReady()) return;
    // The callback captures a raw this, so the weak copy of alive_ is what tells it whether the
    // adapter still exists.
    std::weak_ptr<bool> alive = alive_;
    engine::VideoAdService::Show([this, alive](engine::VideoAdService::ShowResult r) {
        if (alive.expired()) return;  // the facade that asked is gone
        engine::Log::Info("ads", "video advert result: {}", engine::VideoAdService::ResultName(r));
        if (r == engine::VideoAdService::ShowResult::Finished)
            onInterstitialClosed.Invoke();
        else
            onInterstitialNotFinishClosed.Invoke();
    });
}

bool AdPavoImplemention::isInterstitialLoaded() {
    return engine::VideoAdService::IsReady();
}

}  // namespace Crashline
