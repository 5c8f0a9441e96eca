#pragma once
// The camera rig of a level: the follow camera (the vehicle package's), the fly-over before
// the start, the jump camera at take-off, the target camera circling an object of interest,
// and slow-motion trigger cameras. CameraManager is how the level logic asks for them.
//
// Sections: StartCamera · TargetCamera · JumpCamera (+ JumpCameraStartPoint) ·
// JumpCameraManager · TPSCarCamera · CameraManager.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/CameraControl.h"
#include "game/common/SingletonComponent.h"

namespace Crashline {

/// The fly-over: circles a landmark, spiralling in to 10 m, then glides back to the follow camera.
class StartCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    bool backCar = false;
    bool backCarFinish = false;
    void Init(engine::Transform* target);
    void FixedUpdate() override;
};

/// Circles its target at roundDis metres, 30 degrees a second of real time.
class TargetCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 cameraDis;
    float followSpeed = 1;
    float roundDis = 8;
    void Init(engine::Transform* target);
    /// Takes the position and rotation of another transform (the follow camera).
    void SetCameraPoint(engine::Transform* withTarget);
    void FixedUpdate() override;
};

/// Watches the car's flight from ahead and below; never lower than 5 m.
class JumpCamera : public engine::Behaviour {
  public:
    engine::Vector3 forward;
    engine::Ref<engine::Transform> target;
    engine::Vector3 cameraDis;
    float targetY = 0;
    /// A start point's position for the next placement; zero means none.
    static engine::Vector3 cameraPos;
    void Init(engine::Vector3 forward);
    void FixedUpdate() override;

  private:
    void Place();
};

class JumpCameraStartPoint : public engine::Behaviour {
  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    bool enabledOnce_ = false;
};

/// A trigger with a camera of its own, on while the car is inside (time scale 0.2).
class JumpCameraManager : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> jumpCamera;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void LateUpdate() override;

  private:
    void Place();
};

/// The camera through which the HUD projects world positions.
class TPSCarCamera : public Orvo::Template::SingletonComponent<TPSCarCamera> {
  public:
    engine::Ref<engine::Camera> carCamera;
};

class CameraManager : public Orvo::Template::SingletonComponent<CameraManager> {
  public:
    engine::Ref<engine::GameObject> jumpCameraProto;
    engine::Ref<engine::GameObject> targetCameraProto;
    engine::Ref<engine::vehicle::CameraControl> cameraControl;
    engine::Ref<StartCamera> startCamera;
    /// Cockpit view instead of the follow camera; kViewKey switches it.
    bool FPSCamera = false;
    static constexpr engine::KeyCode kViewKey = engine::KeyCode::V;
    engine::Ref<JumpCamera> jumpCamera;
    engine::Ref<TargetCamera> targetCamera;

    void ShowStartCamera(engine::Transform* target);
    void HideStartCamera();
    JumpCamera* CreateJumpCamera(engine::Vector3 forward);
    TargetCamera* CreateTargetCamera(engine::Transform* target);

    /// Where the cockpit view sits on `car`, in its local space: just over the top of its body,
    /// two thirds of the way from its tail to its nose, so the view runs over the bonnet whatever
    /// the car's shape.
    static engine::Vector3 CockpitPoint(engine::Transform& car);

  protected:
    void Update() override;

  private:
    engine::Ref<engine::Transform> cockpitCar_;  ///< the car the cockpit point was found for
    engine::Vector3 cockpitPoint_;
};

}  // namespace Crashline
