#pragma once
// Keeps its element at a fraction of its parent's size: posPer (0.5, 0.5) is the parent's
// centre, (1, 0) its right edge at the bottom. Every frame.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Crashline {

class UGUIPositionPer : public engine::Behaviour {
  public:
    engine::Vector2 posPer{0.5f, 0.5f};
    engine::Ref<engine::ui::RectTransform> parentRect;  // found when created
    engine::Ref<engine::ui::RectTransform> selfRect;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Crashline
