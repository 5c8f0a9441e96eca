#pragma once
// A mouse-driven orbit viewer for looking at things on the desktop: left drag turns, the
// wheel (or Alt+Ctrl+middle drag) zooms, and after a second of idleness it slowly turns
// on its own.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Crashline {

class CameraRotate : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> targetObject;
    engine::Vector3 targetOffset;
    float averageDistance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float zoomDampening = 5;
    float rotateOnOff = 1;  ///< s of idleness before it turns on its own; negative: never

    float xDeg = 0;
    float yDeg = 0;
    float currentDistance = 0;
    float desiredDistance = 0;
    engine::Quaternion currentRotation;
    engine::Quaternion desiredRotation;
    engine::Quaternion rotation;
    engine::Vector3 position;
    float idleTimer = 0;
    float idleSmooth = 0;

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool initialized_ = false;
};

}  // namespace Crashline
