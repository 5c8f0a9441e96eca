#pragma once
// SDKJumpButtonManager: holds the store channels' jump buttons. When it starts it turns off
// its own picture; CreateButton places a copy of a button template under itself.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class SDKJumpButtonManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Oppo, Vivo;
    /// A copy of `proto` as a child, named like it, at local position 0 and scale 1.
    engine::GameObject* CreateButton(engine::GameObject* proto);

  protected:
    void Start() override;
};

}  // namespace Crashline
