#pragma once
// The outside analytics SDK the game's analytics facade forwards to. Each App has one,
// the desktop implementation unless something else is chosen with Use(). Every call is
// kept in memory in order (Calls(), or Recorded() for the current App) so tests can read
// what the SDK received, whichever implementation is in use. Calls before Start() are
// dropped, as the real SDK ignores them: nothing is kept or delivered (Dropped() counts them).
//
//   auto& sdk = engine::AnalyticsSdk::Current();
//   sdk.Start(appKey, "TapTap");
//   sdk.Event("LevelResult", "Level:3,Win");
//   sdk.FinishLevel("3");
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsCall {
    enum class Kind {
        Start,
        Event,
        LevelStart,
        LevelFinish,
        LevelFail,
        Pause,
        Resume,
        KillProcess,
        SignIn,
        SignOff
    };

    Kind kind = Kind::Event;
    /// The app key (Start), event id (Event), level name (Level*) or user id (SignIn).
    std::string id;
    /// The channel (Start), the event's label when it has one, or the account provider (SignIn).
    std::optional<std::string> label;
    /// An event's attributes, when sent with a map.
    std::map<std::string, std::string> attributes;

    bool operator==(const AnalyticsCall&) const = default;
};

/// "start", "event", "level_start", "level_finish", "level_fail", "pause", "resume",
/// "kill_process", "sign_in", "sign_off".
const char* AnalyticsCallKindName(AnalyticsCall::Kind kind);

class AnalyticsSdk {
  public:
    using Attributes = std::map<std::string, std::string>;

    virtual ~AnalyticsSdk() = default;

    /// Starts the SDK with the application key and the store channel name.
    void Start(std::string_view appKey, std::string_view channel);
    void Event(std::string_view eventId);
    void Event(std::string_view eventId, std::string_view label);
    void Event(std::string_view eventId, const Attributes& attributes);
    void StartLevel(std::string_view level);
    void FinishLevel(std::string_view level);
    void FailLevel(std::string_view level);
    /// Application life cycle: paused, resumed, and the process about to end.
    void OnPause();
    void OnResume();
    void OnKillProcess();
    /// Optional user identity: later calls belong to this account until SignOff.
    void SignIn(std::string_view userId, std::string_view provider = {});
    void SignOff();

    bool Started() const { return started_; }
    /// Calls made before Start(), which were neither kept nor delivered.
    int Dropped() const { return dropped_; }
    const std::vector<AnalyticsCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    /// The current App's SDK (created on first use: the desktop SDK).
    static AnalyticsSdk& Current();
    /// Chooses the current App's SDK (a device SDK, or a test double).
    static void Use(std::unique_ptr<AnalyticsSdk> sdk);
    /// The calls the current App's SDK received, oldest first.
    static const std::vector<AnalyticsCall>& Recorded();

  protected:
    /// Hands one call to the real SDK (after it is recorded).
    virtual void Deliver(const AnalyticsCall& call) = 0;

  private:
    void Record(AnalyticsCall call);
    std::vector<AnalyticsCall> calls_;
    bool started_ = false;
    int dropped_ = 0;
};

}  // namespace engine
