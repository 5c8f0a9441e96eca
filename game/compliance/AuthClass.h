#pragma once
// AuthClass: the identified player, as far as the play-time and spending rules need it.
#include <optional>

namespace Crashline {

class AuthClass {
  public:
    int age = 0;  ///< whole years today

    /// From the stored birth date ("PlayerBir", "yyyy-MM-dd"). None while no readable birth
    /// date is stored; then a fresh "PlayerPi" is stored for the look-up that follows. An
    /// unreadable birth date is logged and left in place (it is replaced once a check passes).
    static std::optional<AuthClass> CreateAuth();
};

}  // namespace Crashline
