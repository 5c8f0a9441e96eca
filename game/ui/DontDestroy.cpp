/*
 * Marks its object in Awake to outlive scene loads; it has no serialized fields.
 */
#include "game/ui/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(DontDestroy) {}

void DontDestroy::Awake() {
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
}

}  // namespace Crashline
