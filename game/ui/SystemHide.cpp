/*
 * Deactivates its own object at start when the flag for the running platform, Android or iOS, is
 * set; on other platforms the object is left as it is.
 */
#include "game/ui/SystemHide.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(SystemHide) {
    t.Field("androidHide", &SystemHide::androidHide).Field("iosHide", &SystemHide::iosHide);
}

void SystemHide::Start() {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            if (androidHide) GetGameObject()->SetActive(false);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            if (iosHide) GetGameObject()->SetActive(false);
            break;
        default:
            break;
    }
}

}  // namespace Crashline
