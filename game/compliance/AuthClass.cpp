/*
 * Builds the player's identity from the stored birth date, or prepares a new look-up when there is
 * none to read.
 */
#include "game/compliance/AuthClass.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/Guid.h"

namespace Crashline {

std::optional<AuthClass> AuthClass::CreateAuth() {
    std::string stored = engine::PlayerPrefs::GetString("PlayerBir", "");
    std::optional<BirthDate> birth;
    if (!stored.empty()) {
        birth = BirthDate::Parse(stored);
        if (!birth)
            engine::Log::Warning("compliance",
                                 "the stored birth date is unreadable; asking for the identity again");
    }
    if (!birth) {
        // Each call without a readable birth date replaces the previous id, and saves it at once.
        engine::PlayerPrefs::SetString("PlayerPi", Guid::NewHex());
        engine::PlayerPrefs::Save();
        return std::nullopt;
    }
    engine::DateTime now = engine::WallClock::Now();
    AuthClass a;
    // The age is fixed at this moment; a birthday during play counts only after the next
    // CreateAuth.
    a.age = birth->AgeOn(now.year, now.month, now.day);
    return a;
}

}  // namespace Crashline
