#pragma once
// CameraControl: the follow camera. It trails its target from behind and above, easing
// toward that spot (`positionSmoothing`, `rotationSmoothing`, per second), follows the
// target's heading on the ground plane so a tumbling car does not spin the view, and pulls
// in along its line of sight when a wall stands between it and the car, so it never sinks
// into scenery. Initialize() snaps it into place (after the target changed, e.g. a repair).
//
// When it is first enabled without a target it asks `targetProvider` (the game registers
// its car singleton there) and, failing that, takes the first vehicle in the scene.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine::vehicle {

class CameraControl final : public Behaviour {
  public:
    Ref<Transform> target;
    float distance = 6.5f;    ///< m behind the target
    float height = 2.4f;      ///< m above it
    float lookHeight = 1.0f;  ///< m above the target's origin that the camera looks at
    float positionSmoothing = 5.0f;
    float rotationSmoothing = 8.0f;
    float wallOffset = 0.3f;  ///< m kept between the camera and a wall in the way
    bool initialized = false;

    /// Class-wide: who the camera follows by default (reset with the process state).
    static std::function<Transform*()> targetProvider;

    /// Puts the camera at its spot behind the target at once.
    void Initialize();

    /// After the cars have moved.
    int UpdateOrder() const override { return 1000; }
    void LateUpdate() override;

  protected:
    void OnEnable() override;

  private:
    void AcquireTarget();
    Vector3 Desired(Vector3& look);
    Vector3 heading_{0, 0, 1};
};

}  // namespace engine::vehicle
