#pragma once
// CarDamageController: the damage model. It turns the vehicle's physical state (motor health,
// wheels torn off or jammed, detachable parts hanging or gone) into part-group healths, one
// weighted total in 0..1 and a damage score of 0..1000, and fails the level when the player's
// motor is almost dead. Added at run time to the player's car and to every target vehicle.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/Suspension.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "game/vehicle/CarPartMark.h"

namespace Crashline {

class CarDamageController : public engine::Behaviour {
  public:
    engine::Ref<engine::vehicle::VehicleParent> vehicleParent;
    std::vector<engine::Ref<engine::vehicle::Suspension>> suspensionList;
    std::vector<engine::Ref<engine::vehicle::DetachablePart>> detachablePartList;
    engine::Ref<engine::vehicle::GasMotor> motor;
    bool isMine = false;
    float wheelWeight = 1;
    float detachableHealthWeight = 20;
    float motorWeight = 5;
    std::vector<engine::Ref<engine::vehicle::DetachablePart>> carBodyList, carFrontList, carLeftDoorList,
        carRightDoorList;

    /// Health 0..1 of one part group of the diagram.
    float GetPartHealth(PartType partType) const;
    /// 0 (gone or no such wheel), 0.5 (jammed) or 1.
    float WheelHealth(int wheelID) const;
    /// Average health of every detachable part.
    float DetachableHealth() const;
    float TotalHealthValue() const;
    float DamageScore() const { return (1.0f - TotalHealthValue()) * 1000.0f; }
    float MotorHealth() const;

    /// Raised every frame while the player's car has an almost dead motor (health at or below
    /// 0.2). The level controller listens and fails the level unless it is the free level.
    static engine::Event<CarDamageController&>& onWrecked();

    /// A crash of this strength (m/s) or more rumbles the pad at full strength.
    static constexpr float kRumbleFullStrength = 20.0f;
    static constexpr float kRumbleSeconds = 0.25f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RumbleOnCrash(const engine::vehicle::VehicleHit& hit);
    engine::Ref<engine::vehicle::VehicleDamage> damage_;
    static float Mean(const std::vector<engine::Ref<engine::vehicle::DetachablePart>>& parts);
};

}  // namespace Crashline
