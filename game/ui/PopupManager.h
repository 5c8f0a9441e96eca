#pragma once
// PopupManager: the three prompts raised through the platform's native alert (engine/sdk
// NativeAlert): the store rating (tag 200), the new version (tag 250) and the privacy alert
// (tag 300). It keeps the switch record for the rating and update prompts, decides when a
// prompt is due and handles the pressed button, which the native side reports as "tag,button".
//
//   PopupManager::ToShowRate();          // any screen: one rate occasion (every 3rd raises the alert)
//   if (auto* p = PopupManager::Instance()) p->ShowPrivacy();   // the menu, until accepted
//
// Stored flags: "HaveShowGameRate", "HaveRate", "CurrentRateTime", "HasFinishUpdate",
// "HavePrivacy" (ints; every write is saved at once).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/services/TamselInterface.h"

namespace Crashline {

class PopupManager : public engine::Behaviour {
  public:
    static constexpr const char* kHaveShowGameRate = "HaveShowGameRate";
    static constexpr const char* kHaveRate = "HaveRate";
    static constexpr const char* kCurrentRateTime = "CurrentRateTime";
    static constexpr const char* kHasFinishUpdate = "HasFinishUpdate";
    static constexpr const char* kHavePrivacy = "HavePrivacy";
    static constexpr int kRateTag = 200;
    static constexpr int kUpdateTag = 250;
    static constexpr int kPrivacyTag = 300;
    /// The record has no titles for these two alerts; these are the game's own (table keys).
    static constexpr const char* kRateTitle = "评价游戏";
    static constexpr const char* kUpdateTitle = "发现新版本";

    /// The last created manager (nullptr when none lives).
    static PopupManager* Instance();
    /// The record the prompts and the rate button work from (the manager's copy), or nullptr.
    static const TamselInterface* CurrentRecord();

    std::optional<TamselInterface> _tmInterface;
    engine::Event<> onUpdateSure;
    engine::Event<> onRateSure;
    /// The player left to update; checked when the game has the focus again.
    bool toUpdateURL = false;
    /// When the player left to update, in whole seconds of the wall clock.
    int64_t leaveSec = 0;

    /// Raises the update alert if the record asks for it (and a forced one is not done yet).
    void ShowUpdate();
    /// Raises the rate alert once per installation, if the record turns rating on.
    void ShowRate();
    /// One rate occasion: every "NextRateTime" (3) occasions raise the rate alert.
    static void ToShowRate();
    /// Raises the privacy alert until the player accepted it.
    void ShowPrivacy();
    /// The native side's report of a pressed button: "tag,button"; anything else is ignored.
    void onAlertViewClick(const std::string& message);
    /// The native alert (logs "show dummy alert view" as the platform hook does).
    void ShowAlertView(const std::string& title, int tag, const std::string& msg, const std::string& btnOK,
                       const std::string& btnCancel);
    void ShowAlertViewWithFiveStars(const std::string& title, int tag, const std::string& msg,
                                    const std::string& btnOK, const std::string& btnCancel);

    /// A forced update is pending.
    bool IsForceUpdate() const;
    static bool HasFinishUpdate();
    static void SetHasFinishUpdate(bool done);
    static int CurrentRateTime();
    static void SetCurrentRateTime(int n);
    static void ToPrivacyURL();
    static void ToTechnologyURL();

    /// Takes the switch record (the holder's finish event, or the record already there).
    void HandleonInterfaceFinish(const TamselInterface& record);
    /// After the player accepted the update: a forced update starts its away-time check.
    void SetUpdateLeaveTime();
    /// On return: back too soon raises the update again; long enough counts the update as done.
    void CheckUpdateLeaveTime();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    bool ForcedUpdateTracked() const;
    bool subscribed_ = false;
};

}  // namespace Crashline
