/*
 * Turns every analytics call into an AnalyticsCall, keeps it in order and passes it to the
 * implementation through Deliver. The public call methods all meet in Record, which drops whatever
 * comes before Start. A per-App service owns the SDK in use, and Current, Use and Recorded reach
 * it through the current App.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/sdk/DesktopAnalyticsSdk.h"

namespace engine {
namespace {

// Per-App holder of the chosen SDK.
class AnalyticsSdkService : public Service {
  public:
    explicit AnalyticsSdkService(App&) {}
    AnalyticsSdk& Sdk() {
        // Created on demand, so calling Use first means no desktop SDK is built, and after Use
        // with null the next request builds a new one.
        if (!sdk) sdk = std::make_unique<DesktopAnalyticsSdk>();
        return *sdk;
    }
    std::unique_ptr<AnalyticsSdk> sdk;
};

}  // namespace

const char* AnalyticsCallKindName(AnalyticsCall::Kind kind) {
    using K = AnalyticsCall::Kind;
    switch (kind) {
        case K::Start:
            return "start";
        case K::Event:
            return "event";
        case K::LevelStart:
            return "level_start";
        case K::LevelFinish:
            return "level_finish";
        case K::LevelFail:
            return "level_fail";
        case K::Pause:
            return "pause";
        case K::Resume:
            return "resume";
        case K::KillProcess:
            return "kill_process";
        case K::SignIn:
            return "sign_in";
        case K::SignOff:
            return "sign_off";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "?";
}

void AnalyticsSdk::Record(AnalyticsCall call) {
    // The real SDK ignores everything before its start; an unstarted SDK delivers nothing,
    // whoever forgot to ask for consent first.
    if (!started_) {
        // Only the first drop sees zero and logs: three early calls give one warning and a count
        // of 3.
        if (dropped_++ == 0)
            Log::Warning("sdk", "analytics SDK not started: \"{}\" call dropped (later ones are counted)",
                         AnalyticsCallKindName(call.kind));
        return;
    }
    // Stored before delivery, and Deliver gets a reference to the stored element. An
    // implementation must copy what it wants to keep, since a later push_back or ClearCalls can
    // invalidate it.
    calls_.push_back(std::move(call));
    Deliver(calls_.back());
}

void AnalyticsSdk::Start(std::string_view appKey, std::string_view channel) {
    // Must be set before Record below, or the start call itself would be dropped.
    started_ = true;
    if (dropped_ > 0)
        Log::Info("sdk", "analytics SDK started; {} call(s) made before were dropped", dropped_);
    Record({AnalyticsCall::Kind::Start, std::string(appKey), std::string(channel), {}});
}

void AnalyticsSdk::Event(std::string_view eventId) {
    Record({AnalyticsCall::Kind::Event, std::string(eventId), {}, {}});
}

// The label is stored even when empty, which keeps such a call distinct from an event sent without
// one.
void AnalyticsSdk::Event(std::string_view eventId, std::string_view label) {
    Record({AnalyticsCall::Kind::Event, std::string(eventId), std::string(label), {}});
}

void AnalyticsSdk::Event(std::string_view eventId, const Attributes& attributes) {
    Record({AnalyticsCall::Kind::Event, std::string(eventId), {}, attributes});
}

void AnalyticsSdk::StartLevel(std::string_view level) {
    Record({AnalyticsCall::Kind::LevelStart, std::string(level), {}, {}});
}

void AnalyticsSdk::FinishLevel(std::string_view level) {
    Record({AnalyticsCall::Kind::LevelFinish, std::string(level), {}, {}});
}

void AnalyticsSdk::FailLevel(std::string_view level) {
    Record({AnalyticsCall::Kind::LevelFail, std::string(level), {}, {}});
}

void AnalyticsSdk::OnPause() {
    Record({AnalyticsCall::Kind::Pause, {}, {}, {}});
}

void AnalyticsSdk::OnResume() {
    Record({AnalyticsCall::Kind::Resume, {}, {}, {}});
}

void AnalyticsSdk::OnKillProcess() {
    Record({AnalyticsCall::Kind::KillProcess, {}, {}, {}});
}

void AnalyticsSdk::SignIn(std::string_view userId, std::string_view provider) {
    std::optional<std::string> p;
    // An empty provider leaves the label unset instead of storing an empty string.
    if (!provider.empty()) p = std::string(provider);
    Record({AnalyticsCall::Kind::SignIn, std::string(userId), p, {}});
}

void AnalyticsSdk::SignOff() {
    Record({AnalyticsCall::Kind::SignOff, {}, {}, {}});
}

AnalyticsSdk& AnalyticsSdk::Current() {
    return App::Current().Get<AnalyticsSdkService>().Sdk();
}

// The previous SDK is destroyed along with its recorded calls, so references obtained earlier from
// Current or Recorded must not be used afterwards.
void AnalyticsSdk::Use(std::unique_ptr<AnalyticsSdk> sdk) {
    App::Current().Get<AnalyticsSdkService>().sdk = std::move(sdk);
}

const std::vector<AnalyticsCall>& AnalyticsSdk::Recorded() {
    return Current().Calls();
}

}  // namespace engine
