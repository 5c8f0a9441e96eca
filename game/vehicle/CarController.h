#pragma once
// CarController: the player's car as the game sees it. It sits on the root of every drivable
// and display car template; Instance() names the registered car (SetNew re-points it at a
// freshly spawned one). At creation it adds the input relay and the damage model.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "game/common/SingletonUndestroyComponent.h"

namespace Crashline {

class CarInput;
class CarDamageController;

class CarController : public Orvo::Template::SingletonUndestroyComponent<CarController> {
  public:
    engine::Ref<CarInput> carInput;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::vehicle::VehicleDamage> vehicleDamage;
    engine::Ref<engine::vehicle::VehicleParent> vehicleParent;
    engine::Ref<CarDamageController> carDamageController;

    /// Freezes travel along X and Z (constraints 10): the car can settle, fall and turn.
    void FreezeMove();
    void FreezeNone();
    /// m/s of the rigid body.
    float RigidSpeed() const;
    /// Height of the root above its first wheel: a car placed at an anchor raised by this
    /// stands with its wheels at the anchor's height.
    float WheelDistence() const;
    /// The object that owns a collider (itself or an ancestor carrying a CarController).
    static CarController* OfObject(const engine::GameObject* go);

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Crashline
