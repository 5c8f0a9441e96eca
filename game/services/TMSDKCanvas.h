#pragma once
// TMSDKCanvas: the publisher's own canvas in the service template, alive for the whole run.
// The privacy consent popup is shown on it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class TMSDKCanvas : public engine::Behaviour {
  public:
    static TMSDKCanvas* Instance();

    engine::Ref<engine::GameObject> privacyPopUp;  // the consent popup (inactive until shown)

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Crashline
