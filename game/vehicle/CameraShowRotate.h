#pragma once
// The garage's orbit camera: one finger turns the view around the stand (a fling keeps
// turning and slows back to a slow idle drift), two fingers zoom the field of view.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace Crashline {

class CameraShowRotate : public engine::Behaviour {
  public:
    float RspeedX = 2;
    float minAngle = 0;
    float maxAngle = 90;
    float startCamHeight = 0.5f;
    float distance = 5;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> camera;
    float xSpeed = 0;  ///< degrees per frame
    float ySpeed = 0;  ///< degrees per frame
    float xRotate = 0;
    float yRotate = 0;
    engine::Vector3 direction;
    engine::Vector2 oldPosition1;
    engine::Vector2 oldPosition2;
    float camHeight = 0.5f;
    float camLeft = 0;
    float resistanceSpeed = 4;
    float normalSpeed = -0.2f;
    bool isDebug = false;

    /// Folds an angle once into (-360, 360) and clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool enabledOnce_ = false;
};

}  // namespace Crashline
