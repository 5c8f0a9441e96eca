#pragma once
// A player who agreed to the privacy terms: the consent gate is open, and (unless asked not to)
// the analytics SDK has started as it does once the switch record arrives, so a test of what
// the game records can read the calls. Tests of the consent itself leave the gate shut.
#include "engine/sdk/AnalyticsSdk.h"
#include "game/services/ConsentGate.h"

namespace testsupport {

inline void GiveConsent(bool startAnalytics = true) {
    Crashline::ConsentGate::Open();
    auto& sdk = engine::AnalyticsSdk::Current();
    if (startAnalytics && !sdk.Started()) {
        sdk.Start("test-app-key", "TapTap");
        sdk.ClearCalls();
    }
}

}  // namespace testsupport
