/*
 * Asks InterfaceManager once in Start; a later change of the answer does not reach the object.
 */
#include "game/ui/FakeHide.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "game/services/InterfaceManager.h"

namespace Crashline {

ENGINE_COMPONENT(FakeHide) {}

void FakeHide::Start() {
    if (InterfaceManager::IsFakeGame()) GetGameObject()->SetActive(false);
}

}  // namespace Crashline
