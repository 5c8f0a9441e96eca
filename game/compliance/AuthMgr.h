#pragma once
// AuthMgr: real-name authentication and the limits for minors. One instance, kept across
// scene loads. On start it asks the holiday lookup whether minors may play today (5 s at
// most; without an answer only Fridays count), then builds the identity from the stored
// birth date or shows the forced identity panel. For a minor it watches the clock: play is
// allowed from 20:00 to 20:59 on play days, otherwise a message is shown whose closing quits.
// Each play period is reported to the anti-addiction service when the game quits.
//
// With no anti-addiction address ("AntiAddictionHost" empty, as on desktop) isOnline is
// false and a number that passes the local rules is accepted without a request. The name
// and number are never stored or logged; only "PlayerBir" (yyyy-MM-dd) and "PlayerPi" are.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/compliance/AuthClass.h"

namespace Crashline {

class TourForceAuthPanel;

class AuthMgr : public engine::Behaviour {
  public:
    /// The one instance, or nullptr.
    static AuthMgr* ins();

    std::string GameKey;   ///< the game's key at the service ("AntiAddictionGameKey" when empty)
    bool isOnline = true;  ///< verify with the service; forced off without an address
    bool canPlayDate = false;
    std::optional<AuthClass> auth;

    static constexpr float kHolidayTimeoutSeconds = 5;
    static constexpr float kWatchSeconds = 60;
    static constexpr const char* kPlayTimeMessage =
        "根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》，仅可在周五六日和法定节假日每日20时至21时向"
        "未成年人提供一小时服务";

    /// Checks the number (locally, then at the service when online); on success runs
    /// `correctCB`, stores the birth date and builds the identity again; a refused number runs
    /// `wrongCB`, a service that could not check it `serviceErrorCB` (wrongCB when empty).
    void Verification(const std::string& name, const std::string& id, std::function<void()> correctCB,
                      std::function<void()> wrongCB, std::function<void()> serviceErrorCB = {});
    /// Builds the identity; starts the watch for a minor and shows the consent popup
    /// (PrivacyPopUp::Show), or asks for the identity with the forced panel.
    void InitIdentity();
    /// Whether a purchase of `value` yuan is allowed; a refusal shows its message.
    bool IsCanBuy(int value);
    /// Records `value` yuan spent this month.
    void Consume(int value);
    /// The month's spending so far (0 once the stored month is over).
    static int MonthConsume();

    /// True when the holiday lookup's answer grants a play day: a whole number other than 0
    /// (surrounding white space ignored). "0" is a working day; anything else (an error page,
    /// an empty body) grants nothing.
    static bool IsPlayDayAnswer(std::string_view body);

    /// The Hykb store's channel name (any letter case): its builds also start HykbAntiManager.
    static bool IsHykbChannel(std::string_view channel);

    bool Watching() const { return watching_; }
    bool HolidayChecked() const { return holidayChecked_; }

  protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

  private:
    engine::Routine StartUp();
    engine::Routine PlayTimeWatch();
    void ShowPrivacyPrompt();
    engine::Ref<TourForceAuthPanel> panel_;
    bool watching_ = false;
    bool holidayChecked_ = false;
};

}  // namespace Crashline
