#pragma once
// PrivacyCanvas: the first scene holds the start back until consent is stored, then loads the
// boot scene (build index 1). A player who agreed earlier passes in the first frame.
#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace Crashline {

class PrivacyCanvas : public engine::Behaviour {
  public:
    static constexpr int kLoadingSceneIndex = 1;

    engine::Ref<engine::ui::Canvas> canvas;

    /// Loads the scene with build index 1 (the boot screen).
    void EnterLoadingScene();

  protected:
    void Awake() override;
    void Start() override;

  private:
    static engine::Routine WaitForConsent(engine::Ref<PrivacyCanvas> self);
};

}  // namespace Crashline
