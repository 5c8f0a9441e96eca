#pragma once
// The Momoyu channel's game SDK: initialisation with success and failure callbacks and its
// advert service. On the desktop adverts go through the AdSimulation as "Momoyu": style 0
// is a rewarded video (success only when watched to the end), style 4 an interstitial
// (success when it closes). Each show answers exactly once.
//
//   engine::momoyu::GameSdk::ScriptInitFailure(1001, "network");   // tests: the next Init fails
#include <functional>
#include <string>

namespace engine::momoyu {

struct AdRequest {
    int rewardType = 1;
    std::string rewardName;
    int rewardAmount = 1;
    /// 0 rewarded video, 4 interstitial.
    int style = 0;
    std::string rewardTip;
};

class GameSdk {
  public:
    using Fail = std::function<void(int code, const std::string& message)>;
    /// Starts the SDK; one of the callbacks runs on a later frame.
    static void Init(std::function<void()> onSuccess, Fail onFail);
    static bool Initialised();
    /// The SDK's own ids once it runs (empty before).
    static std::string AppId();
    static std::string UserId();
    /// Shows an advert; before a successful Init it fails with code -1.
    static void ShowAd(const AdRequest& request, std::function<void()> onSuccess, Fail onFail);
    /// The last request shown (tests).
    static AdRequest LastRequest();
    static void ScriptInitFailure(int code, std::string message);
};

}  // namespace engine::momoyu
