#pragma once
// What progress opens: the free mode, the racer career and the cargo career with its pickup.
// The open tests read live values (story progress, owned cars); two stored flags per unlock
// say whether its congratulation was shown and whether the player has entered what it opened.
#include <string>

#include "game/common/SingletonComponent.h"

namespace Crashline {

class UnlockShowConfig : public Orvo::Template::SingletonComponent<UnlockShowConfig> {
  public:
    enum class UnlockType {
        TimeModelNeedCarCount = 0,
        FreeModelNeedLevelPassed = 1,
        TransportationCarNeedLevelPassed = 2,
        TransportationModelNeedTransportationCarCount = 3,
    };

    /// The number the lock messages show (2 cars, 5 levels, 10 levels, 1 pickup; 5 otherwise).
    static int UnlockNeedValue(UnlockType type);
    /// Whether the unlock is open now. The car counts come from the scene's catalogue: without
    /// one, the two car unlocks read as closed.
    static bool GetIsUnlock(UnlockType type);
    static bool IsUnlockHasOpen(UnlockType type);
    static void SetUnlockHasOpen(UnlockType type, bool v);
    static bool IsUnlockHasPlay(UnlockType type);
    static void SetUnlockHasPlay(UnlockType type, bool v);
    /// Open and not yet entered: the menu's new badge.
    static bool IsModelNew(UnlockType type);
    /// Whether the free mode, the racer career or the cargo career is new (the results' badge).
    static bool AnyModelNew();
    /// Congratulates, once per profile, on the free mode and on the cargo pickup.
    static void CheckStoryLevelPassPop();
    /// Congratulates, once per profile, on the racer career (after a new car).
    static void CheckBuyCarPop();

    static const char* TypeName(UnlockType type);
    /// Sets the level hooks the results screen calls (new-mode badge, unlock tips).
    static void InstallLevelHooks();

  protected:
    void Awake() override;
};

}  // namespace Crashline
