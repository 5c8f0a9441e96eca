#pragma once
// A stage for the advert facade: the front door, the ByteDance bridge and the facade on one
// object, fed a switch record made from JSON, with the simulated networks answering quickly.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/serial/Reflect.h"
#include "game/ads/ADBUManagerPavo.h"
#include "game/ads/AdManager.h"
#include "game/ads/TMADManager.h"
#include "game/services/TamselInterface.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

namespace adtest {

inline Crashline::TamselInterface Record(const std::string& json) {
    Crashline::TamselInterface r;
    engine::RecordFromJson(nlohmann::json::parse(json), r);
    return r;
}

/// Approved record whose rewarded videos come from ByteDance (then the engine's service).
inline constexpr const char* kApprovedRewards =
    R"({"market_reviwed_status":1,"ctrl_pop_switch":1,"ctrl_bu_pop_switch":1,"ctrl_bu_banner_switch":1,
        "encouraged_ad_strategy_buad_switch":1,"encouraged_ad_strategy_pavoad_switch":1})";

class AdStage : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: the networks may load
        NewScene("Ads");
        ads().SetLoadDelayMs(50);
        ads().videoSeconds = 1;
        ads().interstitialSeconds = 0.5f;
        ads().splashSeconds = 0.5f;
    }

    engine::AdSimulation& ads() { return engine::AdSimulation::Current(); }

    /// The facade's object; `record` arrives at once when given.
    Crashline::AdManager* Stage(const std::string& record = {}) {
        host = engine::GameObject::Create("Ads");
        host->AddComponent<Crashline::TMADManager>();
        bridge = host->AddComponent<Crashline::ADBUManagerPavo>();
        facade = host->AddComponent<Crashline::AdManager>();
        RunFrames(1);
        if (!record.empty()) facade->HandleonInterfaceFinish(Record(record));
        RunSeconds(1.5f);  // package start and the first loads
        closed = notFinished = 0;
        facade->onInterstitialClosed.Add([this] { ++closed; });
        facade->onInterstitialNotFinishClosed.Add([this] { ++notFinished; });
        return facade;
    }

    engine::GameObject* host = nullptr;
    engine::Ref<Crashline::ADBUManagerPavo> bridge;
    engine::Ref<Crashline::AdManager> facade;
    int closed = 0, notFinished = 0;
};

}  // namespace adtest
