#pragma once
// LightShakePopup: a short full-screen flash. The image starts at half alpha and fades to
// nothing over 0.8 s (quadratic ease-in, scaled time); then the object hides.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace Crashline {

class LightShakePopup : public engine::Behaviour {
  public:
    static constexpr float kFadeSeconds = 0.8f;

    engine::Ref<engine::ui::Image> lightShake;

    /// Runs the public canvas's flash (makes the canvas if the scene has none).
    static void Show();
    void ToShow();
    void Hide();
};

}  // namespace Crashline
