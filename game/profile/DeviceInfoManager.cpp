/*
 * Applies the graphics settings to a light or post-processing layer on the same object. The two
 * controllers find their component in Awake and write the setting again on every Update, so no
 * change notice is needed; the LowDevice types act once, in Awake, and only for a low device.
 */
#include "game/profile/DeviceInfoManager.h"

#include "engine/serial/Reflect.h"
#include "game/profile/PlayerDataManager.h"

namespace Crashline {

ENGINE_COMPONENT(DeviceInfoManager) {}
ENGINE_COMPONENT(LightShadowController) {}
ENGINE_COMPONENT(CameraEffectController) {}
ENGINE_COMPONENT(LowDeviceLight) {}
ENGINE_COMPONENT(LowDeviceCamera) {}

void LightShadowController::Awake() {
    theLight = GetComponent<engine::Light>();
    // Has to be read before the first Apply, which may set the light to None; read afterwards, the
    // light's own type would be lost and switching shadows on would restore nothing.
    if (engine::Light* l = theLight.Get()) lightShadows = l->shadows;
    Apply();
}

void LightShadowController::Update() {
    Apply();
}

void LightShadowController::Apply() {
    engine::Light* l = theLight.Get();
    if (!l) return;
    l->shadows = PlayerDataManager::ShadowOpen() ? lightShadows : engine::LightShadows::None;
}

void CameraEffectController::Awake() {
    begaviour = GetComponent<engine::PostProcessLayer>();
    Apply();
}

void CameraEffectController::Update() {
    Apply();
}

void CameraEffectController::Apply() {
    if (engine::PostProcessLayer* p = begaviour.Get()) p->SetEnabled(PlayerDataManager::CameraEffectOpen());
}

void LowDeviceLight::Awake() {
    theLight = GetComponent<engine::Light>();
    if (DeviceInfoManager::IsLowDevice() && theLight) theLight->shadows = engine::LightShadows::None;
}

void LowDeviceCamera::Awake() {
    begaviour = GetComponent<engine::PostProcessLayer>();
    if (DeviceInfoManager::IsLowDevice() && begaviour) begaviour->SetEnabled(false);
}

}  // namespace Crashline
