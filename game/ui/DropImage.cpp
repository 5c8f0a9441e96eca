/*
 * Tints a container while a drag hovers and hands the dragged sprite to a receiver on drop.
 * OnPointerEnter and OnDrop both ask DropSprite whether the drag counts, so one without a sprite
 * neither highlights the container nor changes the receiver. OnEnable saves the colour that OnDrop
 * and OnPointerExit put back.
 */
#include "game/ui/DropImage.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/ui/DragImage.h"

namespace Crashline {

ENGINE_COMPONENT(DropImage) {
    t.Field("containerImage", &DropImage::containerImage)
        .Field("receivingImage", &DropImage::receivingImage)
        .Field("highlightColor", &DropImage::highlightColor);
}

void DropImage::OnEnable() {
    if (engine::ui::Image* c = containerImage.Get()) normalColor = c->color;
}

void DropImage::OnDrop(engine::ui::PointerEventData& e) {
    // Restored before the other checks, so the highlight ends even when the drop shows nothing.
    if (engine::ui::Image* c = containerImage.Get()) c->color = normalColor;
    engine::ui::Image* receiver = receivingImage.Get();
    if (!receiver) return;
    if (auto sprite = DropSprite(e)) receiver->overrideSprite = std::move(sprite);
}

void DropImage::OnPointerEnter(engine::ui::PointerEventData& e) {
    engine::ui::Image* c = containerImage.Get();
    if (c && DropSprite(e)) c->color = highlightColor;
}

void DropImage::OnPointerExit(engine::ui::PointerEventData& e) {
    if (engine::ui::Image* c = containerImage.Get()) c->color = normalColor;
}

std::shared_ptr<engine::Sprite> DropImage::DropSprite(const engine::ui::PointerEventData& e) {
    engine::GameObject* source = e.pointerDrag.Get();
    if (!source || !source->GetComponent<DragImage>()) return nullptr;
    auto* image = source->GetComponent<engine::ui::Image>();
    return image ? image->sprite().ptr : nullptr;
}

}  // namespace Crashline
