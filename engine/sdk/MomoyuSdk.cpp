/*
 * Answers a channel SDK's calls through the AdSimulation. ShowAd loads an advert, shows it once
 * loaded, and folds the show's several events into one success or failure. It depends on state
 * that Init sets from a posted callback, so a ShowAd made before that callback has run is refused.
 */
#include "engine/sdk/MomoyuSdk.h"

#include <memory>
#include <optional>

#include "engine/core/App.h"
#include "engine/sdk/AdSimulation.h"

namespace engine::momoyu {
namespace {

constexpr const char* kNet = "Momoyu";

struct State : Service {
    explicit State(App&) {}
    bool initialised = false;
    std::optional<std::pair<int, std::string>> initFailure;
    AdRequest last;
};

State& S() {
    return App::Current().Get<State>();
}

}  // namespace

void GameSdk::Init(std::function<void()> onSuccess, Fail onFail) {
    // The scripted failure is taken and cleared at the call, not when the callback runs. It
    // therefore hits this Init alone, and one scripted meanwhile waits for the next Init.
    auto failure = S().initFailure;
    S().initFailure.reset();
    AdSimulation::Current().Post(
        [onSuccess, onFail, failure] {
            if (failure) {
                if (onFail) onFail(failure->first, failure->second);
                return;
            }
            // Set before onSuccess runs, so that callback can already call ShowAd or read the ids.
            S().initialised = true;
            if (onSuccess) onSuccess();
        },
        100);
}

bool GameSdk::Initialised() {
    return S().initialised;
}
std::string GameSdk::AppId() {
    return S().initialised ? "momoyu-app-1" : "";
}
std::string GameSdk::UserId() {
    return S().initialised ? "momoyu-user-1" : "";
}
AdRequest GameSdk::LastRequest() {
    return S().last;
}
void GameSdk::ScriptInitFailure(int code, std::string message) {
    S().initFailure = {{code, std::move(message)}};
}

void GameSdk::ShowAd(const AdRequest& request, std::function<void()> onSuccess, Fail onFail) {
    // Recorded before the check below, so refused requests show up in LastRequest too.
    S().last = request;
    if (!S().initialised) {
        // Posted rather than called directly, so onFail does not run inside the caller's own
        // ShowAd call.
        AdSimulation::Current().Post([onFail] {
            if (onFail) onFail(-1, "sdk not initialised");
        });
        return;
    }
    // Every style other than 0 is treated as an interstitial, not just 4.
    AdFormat format = request.style == 0 ? AdFormat::Reward : AdFormat::Interstitial;
    AdSlot slot;
    slot.placementId = request.style == 0 ? "momoyu-reward" : "momoyu-interstitial";
    AdSimulation::Current().Load(
        kNet, format, slot, [format, onSuccess, onFail, slot](const AdLoadResult& r) {
            if (!r.ok) {
                if (onFail) onFail(r.code, r.message);
                return;
            }
            // One answer per show, whatever the network sends.
            auto answered = std::make_shared<bool>(false);
            // Turns true on a positive verification or a completed video and never goes back, so a
            // later onRewardVerify(false) cannot undo it. The flags are shared pointers because
            // separate callbacks read and write them.
            auto verified = std::make_shared<bool>(false);
            AdShowListener s;
            if (format == AdFormat::Reward)
                s.onRewardVerify = [verified](bool v) { *verified = *verified || v; };
            s.onVideoComplete = [verified, format] {
                if (format == AdFormat::Reward) *verified = true;
            };
            // A rewarded video closed before either signal fails with -2; closed after one, it
            // succeeds. An interstitial succeeds on any close. If onShowFailed came first, the
            // close is ignored.
            s.onClose = [answered, verified, format, onSuccess, onFail] {
                if (*answered) return;
                *answered = true;
                if (format != AdFormat::Reward || *verified) {
                    if (onSuccess) onSuccess();
                } else if (onFail) {
                    onFail(-2, "用户提前关闭");
                }
            };
            s.onShowFailed = [answered, onFail](const std::string& msg) {
                if (*answered) return;
                *answered = true;
                if (onFail) onFail(-3, msg);
            };
            AdSimulation::Current().Show(kNet, format, slot.placementId, r.ad, std::move(s));
        });
}

}  // namespace engine::momoyu
