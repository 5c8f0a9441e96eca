/*
 * Decides which modes and cars are open and remembers what the player has been told about and has
 * tried. Whether something is unlocked is never stored: GetIsUnlock works it out from cars owned
 * and challenge levels passed. Two flags per type are kept in PlayerPrefs: HasOpen, set when the
 * unlock tip is shown, and HasPlay, set when the mode is entered. The level code reaches the
 * checks through LevelHooks, which Awake installs.
 */
#include "game/menu/UnlockShowConfig.h"

#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/level/LevelHooks.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/TipPanel.h"
#include "game/vehicle/CarConfig.h"

namespace Crashline {

using UT = UnlockShowConfig::UnlockType;

// These names also end the PlayerPrefs keys, so renaming one loses the flags saved under it: its
// tip and new badge would appear again.
ENGINE_ENUM(UnlockType, UT,
            {{UT::TimeModelNeedCarCount, "TimeModelNeedCarCount"},
             {UT::FreeModelNeedLevelPassed, "FreeModelNeedLevelPassed"},
             {UT::TransportationCarNeedLevelPassed, "TransportationCarNeedLevelPassed"},
             {UT::TransportationModelNeedTransportationCarCount,
              "TransportationModelNeedTransportationCarCount"}});
ENGINE_COMPONENT(UnlockShowConfig) {}

namespace {
int OwnCars() {
    CarConfig* cars = CarConfig::Instance();
    // Without a CarConfig the count is 0, which keeps the car-based modes locked.
    return cars ? cars->CurrentOwnCarCount() : 0;
}
int CargoCars() {
    CarConfig* cars = CarConfig::Instance();
    return cars ? cars->CurrentTransportationCarCount() : 0;
}
void Put(const std::string& key, bool v) {
    engine::PlayerPrefs::SetInt(key, v ? 1 : 0);
    // Saved at once, so a flag does not wait for some later save.
    engine::PlayerPrefs::Save();
}
void Tip(const char* text) {
    TipPanel::Show(engine::Localization::Get(text), 3.0f);
}
}  // namespace

const char* UnlockShowConfig::TypeName(UnlockType type) {
    if (const auto* names = engine::TypeRegistry::EnumNames(typeid(UT)))
        for (const auto& [value, name] : *names)
            if (value == static_cast<int64_t>(type)) return name.c_str();
    // An unregistered value gives an empty suffix, so such types would share one key.
    return "";
}

void UnlockShowConfig::Awake() {
    SingletonComponent::Awake();
    InstallLevelHooks();
}

// Only supplies the number for messages. GetIsUnlock holds its own limits, and the two must change
// together: 2 here is "> 1" there, 5 is "> 4", 10 is "> 9" and 1 is "> 0".
int UnlockShowConfig::UnlockNeedValue(UnlockType type) {
    switch (type) {
        case UT::TimeModelNeedCarCount:
            return 2;
        case UT::FreeModelNeedLevelPassed:
            return 5;
        case UT::TransportationCarNeedLevelPassed:
            return 10;
        case UT::TransportationModelNeedTransportationCarCount:
            return 1;
    }
    return 5;
}

bool UnlockShowConfig::GetIsUnlock(UnlockType type) {
    switch (type) {
        case UT::TimeModelNeedCarCount:
            return OwnCars() > 1;
        case UT::FreeModelNeedLevelPassed:
            return PlayerDataManager::StoryLevelPassed() > 4;
        case UT::TransportationCarNeedLevelPassed:
            return PlayerDataManager::StoryLevelPassed() > 9;
        case UT::TransportationModelNeedTransportationCarCount:
            return CargoCars() > 0;
    }
    return false;
}

bool UnlockShowConfig::IsUnlockHasOpen(UnlockType type) {
    return engine::PlayerPrefs::GetInt(std::string("IsUnlockHasOpen") + TypeName(type), 0) == 1;
}
void UnlockShowConfig::SetUnlockHasOpen(UnlockType type, bool v) {
    Put(std::string("IsUnlockHasOpen") + TypeName(type), v);
}
bool UnlockShowConfig::IsUnlockHasPlay(UnlockType type) {
    return engine::PlayerPrefs::GetInt(std::string("IsUnlockHasPlay") + TypeName(type), 0) == 1;
}
void UnlockShowConfig::SetUnlockHasPlay(UnlockType type, bool v) {
    Put(std::string("IsUnlockHasPlay") + TypeName(type), v);
}

bool UnlockShowConfig::IsModelNew(UnlockType type) {
    return GetIsUnlock(type) && !IsUnlockHasPlay(type);
}

bool UnlockShowConfig::AnyModelNew() {
    // The cargo car unlock is left out because it opens a car, not a mode that could be played.
    return IsModelNew(UT::TimeModelNeedCarCount) || IsModelNew(UT::FreeModelNeedLevelPassed) ||
           IsModelNew(UT::TransportationModelNeedTransportationCarCount);
}

void UnlockShowConfig::CheckStoryLevelPassPop() {
    if (GetIsUnlock(UT::FreeModelNeedLevelPassed) && !IsUnlockHasOpen(UT::FreeModelNeedLevelPassed)) {
        // Setting the flag keeps later calls silent. Both tips can come from one call: with 10
        // levels passed and neither flag set, each block fires.
        SetUnlockHasOpen(UT::FreeModelNeedLevelPassed, true);
        Tip("恭喜解锁【自由模式】");
    }
    if (GetIsUnlock(UT::TransportationCarNeedLevelPassed) &&
        !IsUnlockHasOpen(UT::TransportationCarNeedLevelPassed)) {
        SetUnlockHasOpen(UT::TransportationCarNeedLevelPassed, true);
        Tip("恭喜解锁猛禽皮卡,并解锁【生涯模式-拉货司机】");
    }
}

void UnlockShowConfig::CheckBuyCarPop() {
    // True from the second owned car; later purchases find the flag set and show nothing.
    if (GetIsUnlock(UT::TimeModelNeedCarCount) && !IsUnlockHasOpen(UT::TimeModelNeedCarCount)) {
        SetUnlockHasOpen(UT::TimeModelNeedCarCount, true);
        Tip("恭喜解锁【生涯模式-赛车手】");
    }
}

void UnlockShowConfig::InstallLevelHooks() {
    // The lambdas capture nothing and call static methods, so the hooks do not depend on this
    // component staying alive.
    LevelHooks::anyModelNew = [] { return AnyModelNew(); };
    LevelHooks::checkStoryLevelPassPop = [] { CheckStoryLevelPassPop(); };
}

}  // namespace Crashline
