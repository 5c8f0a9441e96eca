#pragma once
// The objectives that end a level with one run instead of a course: wreck the car in a big
// jump, damage target vehicles, or knock objects over. A gate hands over to its manager,
// which hides the controls, stops the clock, slows the game and gives the verdict.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Crashline {

class CarDamageController;
class CheckPointManagerJump;
class CheckPointManagerDestroyCount;
class CheckPointManagerOtherDestroy;

/// Gate of a jump level.
class CheckPointJump : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> effectProto;
    engine::Ref<engine::GameObject> effectBreakProto;
    engine::Ref<engine::GameObject> navProto;
    int pointID = 0;
    engine::Ref<engine::GameObject> effect;
    engine::Ref<CheckPointManagerJump> checkPointJump;
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Awake() override;
};

/// Gate of a destruction level.
class CheckPointDestroy : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> effectProto;
    engine::Ref<engine::GameObject> effectBreakProto;
    engine::Ref<engine::GameObject> navProto;
    engine::Ref<engine::GameObject> effect;
    engine::Ref<CheckPointManagerOtherDestroy> checkPointManagerOtherDestroy;
    engine::Ref<CheckPointManagerDestroyCount> checkPointManagerDestroyCount;
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Start() override;
};

class CheckPointManagerJump : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> cameraPoint;
    bool isJump = false;
    bool isFinish = false;
    float jumpTime = 0;
    /// The car's collision-ignore height from the gate on: every hit counts, even from below.
    static constexpr float kJumpIgnoreHeight = -100.0f;
    void BeginJump();
    void Finish();

  protected:
    void Update() override;
};

/// An object to knock over: tilted (degrees between its up axis now and at the start, so a turn
/// about its own upright axis is no fall) or moved (metres) far enough from where it began.
class DestroyObjectController : public engine::Behaviour {
  public:
    enum class DestroyType { Rotate = 0, Move = 1 };
    bool isDestroy = false;
    DestroyType destroyType = DestroyType::Rotate;
    float destroyValue = 30;
    engine::Vector3 startUp = engine::Vector3::Up();
    engine::Vector3 startPos;
    /// Degrees between the up axis now and at the start, 0..180.
    float Tilt() const;

  protected:
    void Start() override;
    void Update() override;
};

/// A target vehicle: damaged as soon as its damage model reads below full health.
class DestroyBodyController : public engine::Behaviour {
  public:
    engine::Ref<CarDamageController> carDamageController;
    bool isDestroy = false;

  protected:
    void Start() override;
    void Update() override;
};

class CheckPointManagerDestroyCount : public engine::Behaviour {
  public:
    std::vector<engine::Ref<DestroyObjectController>> destroyList;
    int winDestroyCount = 3;
    float checkOverTime = 10;
    std::string scoreString = "撞倒{0}块砖";
    bool isJump = false;
    bool isDestroy = false;
    bool isFinish = false;
    float overTime = 0;

    void BeginJump();
    void BeginDestroy(engine::Transform* target);
    void Finish();
    int DestroyCount() const;
    /// scoreString with {0} replaced by the count.
    std::string FormatScore(int count) const;

  protected:
    void Update() override;
};

class CheckPointManagerOtherDestroy : public engine::Behaviour {
  public:
    std::vector<engine::Ref<DestroyBodyController>> destroyList;
    float checkOverTime = 10;
    bool isJump = false;
    bool isDestroy = false;
    bool isFinish = false;
    float overTime = 0;

    void BeginJump();
    void BeginDestroy(engine::Transform* target);
    void Finish();
    /// Sum of (1 - total health) x 1000 over the targets.
    float TotalCurrentScore() const;

  protected:
    void Update() override;
};

/// Removes short-lived effect objects.
class DestroyOnTime : public engine::Behaviour {
  public:
    float destroyTime = 2;

  protected:
    void Start() override;
};

/// Holds a group of bodies frozen (and optionally hidden) until the car comes near.
class RigidBodyTiggerController : public engine::Behaviour {
  public:
    bool startHide = false;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    bool isBegin = false;
    void StartPlay();

  protected:
    void Awake() override;
};

class RigidBodyTigger : public engine::Behaviour {
  public:
    engine::Ref<RigidBodyTiggerController> rigidBodyTiggerController;
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Start() override;
};

}  // namespace Crashline
