#pragma once
// Device tier and the graphics switches on lights and cameras. Every device counts as
// capable, so the low-device strippers never change anything; the per-frame switches follow
// the stored ShadowOpen and CameraEffectOpen settings without a restart.
#include "engine/core/Behaviour.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessLayer.h"

namespace Crashline {

class DeviceInfoManager : public engine::Behaviour {
  public:
    static bool IsLowDevice() { return false; }
};

/// Keeps a light's own shadow type while shadows are on, none while they are off.
class LightShadowController : public engine::Behaviour {
  public:
    engine::Ref<engine::Light> theLight;
    engine::LightShadows lightShadows = engine::LightShadows::None;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Apply();
};

/// Enables the camera's post-processing layer exactly while CameraEffectOpen is on.
class CameraEffectController : public engine::Behaviour {
  public:
    engine::Ref<engine::PostProcessLayer> begaviour;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Apply();
};

class LowDeviceLight : public engine::Behaviour {
  public:
    engine::Ref<engine::Light> theLight;

  protected:
    void Awake() override;
};

class LowDeviceCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::PostProcessLayer> begaviour;

  protected:
    void Awake() override;
};

}  // namespace Crashline
