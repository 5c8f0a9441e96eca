#pragma once
// RemoveIfExist: one live object per name in the process. When it first runs, an object whose
// name is already registered by another live object destroys itself; otherwise it registers.
// A kept-alive canvas thus exists once even when every scene carries a copy. A registered
// object that has been destroyed (or is being destroyed) counts as absent, so the next copy
// takes its place.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class RemoveIfExist : public engine::Behaviour {
  public:
    /// The live object registered under `name`, or nullptr.
    static engine::GameObject* Registered(const std::string& name);

  protected:
    void Start() override;
};

}  // namespace Crashline
