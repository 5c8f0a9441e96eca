/*
 * Polls the mouse and the touches every frame and loads the menu on a new press; a finger merely
 * held down does not count, as only the Began phase is tested.
 */
#include "game/ui/TouchGoMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(TouchGoMenu) {}

void TouchGoMenu::Update() {
    bool pressed = engine::Input::GetMouseButtonDown(0);
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.phase == engine::TouchPhase::Began) pressed = true;
    if (pressed) engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace Crashline
