/*
 * Starts the publisher services without the privacy scene, provided consent is stored.
 */
#include "game/compliance/PublisherLayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Instantiate.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/services/SDKManager.h"

namespace Crashline {

bool PublisherLayer::StartIfConsented() {
    if (!PrivacyPopUp::HaveAgree()) {
        engine::Log::Info(
            "compliance",
            "no privacy consent stored: the publisher layer stays off in this start (nothing is "
            "recorded or sent; a plain start asks first)");
        return false;
    }
    // An existing manager is reused; the template is instantiated only when there is none, and a
    // failed instantiation ends the attempt.
    if (!SDKManager::Instance() && !engine::Instantiate(std::string(kManagerTemplate))) return false;
    PrivacyPopUp::ToAgree();
    // Reports the actual state, not merely that a start was requested.
    return SDKManager::ServicesStarted();
}

}  // namespace Crashline
