#pragma once
// ExitAppPanel: "quit the game?" with quit and cancel. A channel's exit path makes one from
// the template "Protos/UI/ExitPanel" (Create()); cancel removes the panel again.
#include "engine/core/Behaviour.h"

namespace Crashline {

class ExitAppPanel : public engine::Behaviour {
  public:
    static constexpr const char* kTemplatePath = "Protos/UI/ExitPanel";

    /// A new quit panel in the active scene, from the template (nullptr, logged, if missing).
    static ExitAppPanel* Create();
    void Exit();
    void Cancel();
};

}  // namespace Crashline
