/*
 * Hides the holder's own image and fills it with copies of button templates, each parented to this
 * object and reset to a known place and size.
 */
#include "game/services/SDKJumpButtonManager.h"

#include "engine/core/Transform.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Image.h"

namespace Crashline {

ENGINE_COMPONENT(SDKJumpButtonManager) {
    t.Field("Oppo", &SDKJumpButtonManager::Oppo).Field("Vivo", &SDKJumpButtonManager::Vivo);
}

void SDKJumpButtonManager::Start() {
    // Disables the image component and not the object, so buttons placed underneath can still be
    // shown.
    if (auto* image = GetGameObject()->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
}

engine::GameObject* SDKJumpButtonManager::CreateButton(engine::GameObject* proto) {
    // A missing template or a failed copy gives nullptr, so callers must check the result.
    if (!proto) return nullptr;
    engine::GameObject* copy = engine::Instantiate(proto, GetTransform(), false);
    if (!copy) return nullptr;
    copy->SetName(proto->Name());
    // Scale and position are relative to this holder, so the button sits at its origin whatever
    // values the template carried.
    copy->GetTransform()->SetLocalScale({1, 1, 1});
    copy->GetTransform()->SetLocalPosition({0, 0, 0});
    return copy;
}

}  // namespace Crashline
