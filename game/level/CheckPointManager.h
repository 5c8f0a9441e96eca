#pragma once
// A checkpoint course: gates passed one after another. Only the next gate is active; the
// last pass wins, or on a jump-distance course starts the final jump, whose horizontal
// length is the score.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine::vehicle {
struct VehicleHit;
}

namespace Crashline {

class CheckPointManager;
class CarController;

/// One gate (its object carries a trigger volume).
class CheckPoint : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> effectProto;
    engine::Ref<engine::GameObject> effectBreakProto;
    int pointID = 0;
    engine::Ref<engine::GameObject> effect;
    engine::Ref<CheckPointManager> checkPointManager;

    /// The passing effect and the checkpoint sound (nothing without an effect template).
    void CreateBreakEffect();
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Awake() override;
};

class CheckPointManager : public engine::Behaviour {
  public:
    enum class SpecialType { None = 0, JumpDistence = 1 };

    engine::Ref<engine::GameObject> navProto;
    float winDelayTime = 1;
    SpecialType specialType = SpecialType::None;
    std::vector<engine::Ref<CheckPoint>> checkPointList;
    int currentPointID = 0;
    bool waitJump = false;
    engine::Vector3 jumpStartPos;
    bool isJump = false;

    /// Activates the next gate; past the last one the course is done.
    void SetNextPoint();
    /// Horizontal distance from the take-off point to the car, m.
    float JumpDistence() const;
    /// The first hit of the car after take-off ends the jump with a win.
    void JumpFinish();
    /// A car that replaced a wreck in the air takes over the watch for the first hit.
    void WatchCar(CarController& car);

    /// A car waiting for the take-off that stays below kStallSpeed m/s for kStallTime s, or
    /// has not left the ground kTakeOffWait s after the last gate, fails with kNoTakeOffText.
    static constexpr float kStallSpeed = 0.5f;
    static constexpr float kStallTime = 3.0f;
    static constexpr float kTakeOffWait = 20.0f;
    static constexpr const char* kNoTakeOffText = "未能起飞";
    /// A car that falls this many metres below its take-off without hitting anything has left
    /// the level: it fails with kFellOutText.
    static constexpr float kFallOutDepth = 50.0f;
    static constexpr const char* kFellOutText = "冲出场地";
    int GateCount() const { return static_cast<int>(checkPointList.size()); }
    /// The gate the car must pass now, or nullptr.
    CheckPoint* ActiveGate() const;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float stallTime_ = 0;
    float waitTime_ = 0;
    uint64_t jumpHandler_ = 0;
    engine::Ref<engine::Behaviour> jumpCarDamage_;
};

}  // namespace Crashline
