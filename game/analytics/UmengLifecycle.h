#pragma once
// Passes the application's pause, resume and quit to the outside analytics service.
// Lives on an object kept across scene loads.
#include "engine/core/Behaviour.h"

namespace Crashline {

class UmengLifecycle : public engine::Behaviour {
  protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace Crashline
