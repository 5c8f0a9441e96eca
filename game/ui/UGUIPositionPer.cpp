#include "game/ui/UGUIPositionPer.h"

#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(UGUIPositionPer) {
    t.Field("posPer", &UGUIPositionPer::posPer);
}

void UGUIPositionPer::Awake() {
    selfRect = GetComponent<engine::ui::RectTransform>();
    parentRect = selfRect ? selfRect->ParentRect() : nullptr;
}

void UGUIPositionPer::Update() {
    engine::ui::RectTransform* self = selfRect.Get();
    engine::ui::RectTransform* parent = parentRect.Get();
    if (!self || !parent) return;
    // The parent's size setting, as the layout was authored (a stretched parent reads its
    // offsets here, not its drawn size).
    const engine::Vector2 size = parent->sizeDelta;
    self->anchoredPosition = {size.x * (posPer.x - 0.5f), size.y * (posPer.y - 0.5f)};
}

}  // namespace Crashline
