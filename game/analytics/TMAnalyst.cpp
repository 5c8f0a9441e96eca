#include "game/analytics/TMAnalyst.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/serial/Reflect.h"
#include "game/services/ConsentGate.h"
#include "game/services/InterfaceManager.h"
#include "game/services/ServiceConfig.h"
#include "game/services/TMIDManager.h"
#include "game/services/TMOnlineConfig.h"

namespace Crashline {
namespace {
struct AnalystState {
    bool subscribed = false;
    std::string todayOverride;
    /// Calls made after consent but before the SDK has its key (the switch record brings it):
    /// delivered in order once it starts, so the first events of a day are not lost.
    std::vector<std::function<void(engine::AnalyticsSdk&)>> waiting;
};
constexpr size_t kMaxWaiting = 256;
AnalystState& S() {
    static AnalystState s;
    static engine::ProcessStateHook hook([] { S() = AnalystState{}; });
    return s;
}

// Only the integer 1 closes analytics; a missing or unreadable parameter counts as 0 and leaves it
// open. The parameter is looked up again on each call.
bool Closed() {
    return TMAnalyst::GetIntValue("UMClose", 0) == 1;
}

// Nothing is counted, stored or sent for analytics before consent, from any start.
bool Refused(std::string_view what) {
    return !ConsentGate::Allows("analytics", what);
}

/// Hands `call` to the SDK now, or once it has started.
void Deliver(std::function<void(engine::AnalyticsSdk&)> call) {
    engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Current();
    if (sdk.Started()) {
        call(sdk);
        return;
    }
    if (S().waiting.size() >= kMaxWaiting) {
        engine::Log::Warning("analytics", "{} calls wait for the analytics SDK to start; this one is dropped",
                             kMaxWaiting);
        return;
    }
    S().waiting.push_back(std::move(call));
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

ENGINE_COMPONENT(TMAnalyst) {}

void TMAnalyst::Awake() {
    InitOnce();
}

void TMAnalyst::InitOnce() {
    if (S().subscribed) return;
    InterfaceManager* im = InterfaceManager::Instance();
    // With no manager yet, the flag stays false, so a later call can still subscribe.
    if (!im) return;
    // Set once the handler is about to be added; a second handler would start the SDK twice for
    // one record.
    S().subscribed = true;
    im->onInterfaceFinish.Add([](const TamselInterface& record) { StartWithRecord(record); });
}

void TMAnalyst::StartWithRecord(const TamselInterface& record) {
    if (Refused("start")) return;
    std::string channel = TMIDManager::ChannelID();
    bool review = record.market_reviwed_status == 0;
    if (!review && ServiceConfig::IsOverSea()) return;
    std::string key =
        !review && InterfaceManager::isUseTMService ? record.umeng_code : TMIDManager::UmengID();
    // Without its key the service would start for nobody: that start-up step stops here.
    if (key.empty()) {
        engine::Log::Warning("analytics", "analytics SDK not started: no application key for channel {}",
                             channel);
        return;
    }
    engine::AnalyticsSdk::Current().Start(key, channel);
    std::vector<std::function<void(engine::AnalyticsSdk&)>> waiting = std::move(S().waiting);
    S().waiting.clear();
    for (auto& call : waiting) call(engine::AnalyticsSdk::Current());
    if (review)
        engine::Log::Info("analytics", "****UM:{} ChannelID:{}", key, channel);
    else
        engine::Log::Info("analytics", "****UMOL:{} ChannelID:{}", key, channel);
    engine::Log::Info("analytics", "analytics SDK started for channel {}", channel);
}

void TMAnalyst::Event(const std::string& eventID, const std::string& label) {
    if (Refused(eventID) || Closed()) return;
    Deliver([eventID, label](engine::AnalyticsSdk& sdk) {
        if (label.empty())
            sdk.Event(eventID);
        else
            sdk.Event(eventID, label);
    });
}

void TMAnalyst::EventAddTime(const std::string& key) {
    if (Refused(key)) return;
    std::string counter = "UM" + key;
    int n = engine::Mathf::AddSaturated(engine::PlayerPrefs::GetInt(counter, 0), 1);
    engine::PlayerPrefs::SetInt(counter, n);
    engine::PlayerPrefs::Save();
    Event(key, std::to_string(n));
}

void TMAnalyst::EventAddTimeDay(const std::string& key) {
    if (Refused(key)) return;
    std::string counter = "UM" + key + Today();
    int n = engine::Mathf::AddSaturated(engine::PlayerPrefs::GetInt(counter, 0), 1);
    engine::PlayerPrefs::SetInt(counter, n);
    engine::PlayerPrefs::Save();
    Event(key, std::to_string(n));
}

void TMAnalyst::StartLevel(const std::string& levelName) {
    if (!Refused(levelName) && !Closed())
        Deliver([levelName](engine::AnalyticsSdk& sdk) { sdk.StartLevel(levelName); });
}
void TMAnalyst::FinishLevel(const std::string& levelName) {
    if (!Refused(levelName) && !Closed())
        Deliver([levelName](engine::AnalyticsSdk& sdk) { sdk.FinishLevel(levelName); });
}
void TMAnalyst::FailLevel(const std::string& levelName) {
    if (!Refused(levelName) && !Closed())
        Deliver([levelName](engine::AnalyticsSdk& sdk) { sdk.FailLevel(levelName); });
}

// An empty parameter is treated like a missing one. The text is returned untrimmed, unlike in the
// typed lookups below.
std::string TMAnalyst::GetStringValue(std::string_view key, const std::string& defaultValue) {
    std::string v = TMOnlineConfig::GetConfigParam(key);
    return v.empty() ? defaultValue : v;
}

int TMAnalyst::GetIntValue(std::string_view key, int defaultValue) {
    std::string v = Trim(TMOnlineConfig::GetConfigParam(key));
    if (v.empty()) return defaultValue;
    const char* b = v.data();
    // from_chars rejects a leading plus sign, so it is skipped here to let "+7" read as 7.
    if (*b == '+') ++b;
    int out = 0;
    auto r = std::from_chars(b, v.data() + v.size(), out);
    // The number must fill the whole text and fit an int: "12abc" stops at the "a" and gives the
    // default, as does an overflow.
    return r.ec == std::errc() && r.ptr == v.data() + v.size() ? out : defaultValue;
}

bool TMAnalyst::GetBolValue(std::string_view key, bool defaultValue) {
    std::string v = Trim(TMOnlineConfig::GetConfigParam(key));
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "true") return true;
    if (v == "false") return false;
    return defaultValue;
}

float TMAnalyst::GetFloatValue(std::string_view key, float defaultValue) {
    std::string v = Trim(TMOnlineConfig::GetConfigParam(key));
    if (v.empty()) return defaultValue;
    try {
        size_t used = 0;
        float f = std::stof(v, &used);
        // stof accepts a numeric prefix; for "1.5x" it uses 3 of 4 characters, so the default is
        // returned.
        return used == v.size() ? f : defaultValue;
    } catch (...) {
        // stof throws on text without a number and on values out of range; both end as the
        // default.
        return defaultValue;
    }
}

std::string TMAnalyst::Today() {
    if (!S().todayOverride.empty()) return S().todayOverride;
    const engine::DateTime local = engine::WallClock::Now();
    char buf[32];
    // Zero padding gives every day a name of the same form, which EventAddTimeDay relies on for
    // its counter names.
    std::snprintf(buf, sizeof buf, "%04d_%02d_%02d", local.year, local.month, local.day);
    return buf;
}

void TMAnalyst::SetTodayOverride(std::string day) {
    S().todayOverride = std::move(day);
}

}  // namespace Crashline
