#pragma once
// Dragging an image shows a copy of its sprite ("icon") under the pointer, on the nearest
// canvas above it, until the drag ends. One icon per pointer, so two fingers can drag two.
// With dragOnSurfaces the icon lies on whatever rectangle the pointer is over (taking its
// orientation); otherwise on the canvas.
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Crashline {

class DragImage : public engine::Behaviour,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler {
  public:
    bool dragOnSurfaces = true;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    /// The icon following `pointerId`, or nullptr.
    engine::GameObject* DraggingIcon(int pointerId) const;

  protected:
    // A disabled drag source gets no end-of-drag: its icons would stay on screen.
    void OnDisable() override;

  private:
    void SetDraggedPosition(engine::ui::PointerEventData& e);
    std::map<int, engine::Ref<engine::GameObject>> draggingIcons_;
    std::map<int, engine::Ref<engine::ui::RectTransform>> draggingPlanes_;
};

}  // namespace Crashline
