/*
 * Follows each drag by pointer id in two maps, one for the icon and one for the rectangle it lies
 * on. OnBeginDrag fills both entries, SetDraggedPosition reads them on every move and may switch
 * the rectangle, and OnEndDrag or OnDisable destroys the icon and drops the entries. A move whose
 * pointer has no icon does nothing.
 */
#include "game/ui/DragImage.h"

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Crashline {

ENGINE_COMPONENT(DragImage) {
    t.Field("dragOnSurfaces", &DragImage::dragOnSurfaces);
}

void DragImage::OnBeginDrag(engine::ui::PointerEventData& e) {
    auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) return;
    // A second begin for the same pointer replaces its icon rather than orphaning it.
    if (engine::GameObject* old = DraggingIcon(e.pointerId)) engine::Object::Destroy(old);

    engine::GameObject* icon = engine::GameObject::Create("icon");
    icon->GetTransform()->SetParent(canvas->GetTransform(), false);
    icon->GetTransform()->SetAsLastSibling();
    icon->AddComponent<engine::ui::RectTransform>();
    auto* image = icon->AddComponent<engine::ui::Image>();
    if (auto* own = GetComponent<engine::ui::Image>()) image->sprite = own->sprite;
    image->SetNativeSize();
    image->raycastTarget = false;  // the pointer must reach what lies under the icon

    // Both entries must be set before SetDraggedPosition runs, as it returns early without an icon
    // or a plane.
    draggingIcons_[e.pointerId] = icon;
    draggingPlanes_[e.pointerId] = dragOnSurfaces ? GetComponent<engine::ui::RectTransform>()
                                                  : canvas->GetComponent<engine::ui::RectTransform>();
    SetDraggedPosition(e);
}

void DragImage::OnDrag(engine::ui::PointerEventData& e) {
    if (DraggingIcon(e.pointerId)) SetDraggedPosition(e);
}

void DragImage::OnEndDrag(engine::ui::PointerEventData& e) {
    if (engine::GameObject* icon = DraggingIcon(e.pointerId)) engine::Object::Destroy(icon);
    // Erasing a missing key does nothing, so this also suits a drag whose begin found no canvas.
    draggingIcons_.erase(e.pointerId);
    draggingPlanes_.erase(e.pointerId);
}

engine::GameObject* DragImage::DraggingIcon(int pointerId) const {
    // Uses find rather than operator[], so asking about an unknown pointer adds no entry.
    auto it = draggingIcons_.find(pointerId);
    return it == draggingIcons_.end() ? nullptr : it->second.Get();
}

void DragImage::OnDisable() {
    for (auto& [id, icon] : draggingIcons_)
        if (icon) engine::Object::Destroy(icon.Get());
    draggingIcons_.clear();
    draggingPlanes_.clear();
}

void DragImage::SetDraggedPosition(engine::ui::PointerEventData& e) {
    engine::GameObject* icon = DraggingIcon(e.pointerId);
    if (!icon) return;
    // With nothing under the pointer, or an object without a rectangle, the last plane stays in
    // use.
    if (dragOnSurfaces) {
        if (engine::GameObject* over = e.pointerEnter.Get())
            if (auto* surface = over->GetComponent<engine::ui::RectTransform>())
                draggingPlanes_[e.pointerId] = surface;
    }
    engine::ui::RectTransform* plane = draggingPlanes_[e.pointerId].Get();
    if (!plane) return;
    engine::Transform* planeTransform = plane->GetTransform();
    const engine::Vector2 local = plane->ScreenToLocal(e.position);
    engine::Transform* iconTransform = icon->GetTransform();
    // The local point is in the plane's own space, and z = 0 puts it on the plane's surface.
    // TransformPoint takes it to world space, which lets the icon stay a child of the canvas while
    // lying on another rectangle.
    iconTransform->SetPosition(planeTransform->TransformPoint({local.x, local.y, 0.0f}));
    iconTransform->SetRotation(planeTransform->Rotation());
}

}  // namespace Crashline
