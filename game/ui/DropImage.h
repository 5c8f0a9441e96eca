#pragma once
// A drop target for DragImage: the container lights up while a dragged sprite hovers over it,
// and a drop shows the dragged sprite on the receiving image (as its override sprite).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace Crashline {

class DropImage : public engine::Behaviour,
                  public engine::ui::IDropHandler,
                  public engine::ui::IPointerEnterHandler,
                  public engine::ui::IPointerExitHandler {
  public:
    engine::Ref<engine::ui::Image> containerImage;  // highlighted while hovered
    engine::Ref<engine::ui::Image> receivingImage;  // shows the dropped sprite
    engine::Color normalColor;                      // the container's colour when enabled
    engine::Color highlightColor = engine::Color::Yellow();

    void OnDrop(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

  protected:
    void OnEnable() override;

  private:
    /// The sprite of what the pointer drags, when that is a DragImage with an image and sprite.
    static std::shared_ptr<engine::Sprite> DropSprite(const engine::ui::PointerEventData& e);
};

}  // namespace Crashline
