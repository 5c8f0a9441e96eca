#pragma once
// TMLocalNotificationCenter: the local notification holder of the iOS build. On Android it
// does nothing; it only registers itself so scenes that carry it keep working.
#include "engine/core/Behaviour.h"

namespace Crashline {

class TMLocalNotificationCenter : public engine::Behaviour {
  public:
    /// The live one (the last created), or nullptr.
    static TMLocalNotificationCenter* Instance();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Crashline
