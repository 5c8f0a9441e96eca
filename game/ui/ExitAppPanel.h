#pragma once
// ExitAppPanel: "quit the game?" with quit and cancel. A channel's exit path makes one from
// the template "Protos/UI/ExitPanel" (Create()); cancel removes the panel again.
#include "engine/core/Behaviour.h"

namespace Crashline {

class ExitAppPanel : public engine::Behaviour {
  public:
    static constexpr const char* kTemplatePath = "Protos/UI/ExitPanel";
    static constexpr const char* kGameScene = "cece";

    /// A new quit panel in the active scene, from the template (nullptr, logged, if missing).
    static ExitAppPanel* Create();
    /// The back key without a channel exit: opens the quit panel, or closes the open one. In a
    /// running level the key pauses instead (the pause panel has its own way out).
    static void Toggle();
    void Exit();
    void Cancel();
};

}  // namespace Crashline
