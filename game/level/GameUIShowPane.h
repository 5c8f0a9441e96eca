#pragma once
// GameUIShowPane: the in-level display — the clock (elapsed or left, red from 10 s left on),
// the objective's progress and the speed in km/h.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace Crashline {

class GameUIShowPane : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::ui::Text> otherText;
    engine::Ref<engine::ui::Text> speedText;

    /// Seconds left from which the clock turns red, and stays red.
    static constexpr float kWarnTime = 10.0f;

  protected:
    void Update() override;

  private:
    void ShowTimeLeft(float left);
    bool timeRed_ = false;
};

}  // namespace Crashline
