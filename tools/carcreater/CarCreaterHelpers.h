#pragma once
// The placeholders an author puts on a new body model so the assembly tool knows where the
// working parts of the reference car go. Each creator copies one kind of part from the
// reference car (`copyCar` of the CarCreaterTool on the model's root).
//
// Sections: NewCarWheelUnit · CarWheelCreaterHelper · CarEngineCreaterHelper ·
// CarStreeringWheelCreaterHelper · CarCopyBody.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/SteeringControl.h"

namespace Crashline {

class CarCreaterTool;

/// One wheel of the new model: where it goes, and the model's own rim and tire.
struct NewCarWheelUnit {
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> rim;
    engine::Ref<engine::Transform> tire;
};

/// Below the model's root; the wheel placeholders are its children, in wheel order
/// (left front, right front, left rear, right rear, then any further axles).
class CarWheelCreaterHelper : public engine::Behaviour {
  public:
    std::vector<NewCarWheelUnit> newCarWheels;
    /// Copies one suspension (with its wheel) of the reference car per unit and dresses it
    /// with the model's rim and tire; links axle pairs as each other's opposite wheel.
    void CreateWheels(CarCreaterTool& tool);
};

/// A placeholder object where the motor goes, carrying the motor's mesh.
class CarEngineCreaterHelper : public engine::Behaviour {
  public:
    engine::Ref<engine::vehicle::GasMotor> gasMotor;
    engine::Ref<engine::vehicle::GearboxTransmission> gearboxTransmission;
    /// Copies the reference motor and gearbox here, wires them to the rear axle and removes
    /// the placeholder.
    void CreateEngine(CarCreaterTool& tool);
};

/// A placeholder object where the steering wheel goes.
class CarStreeringWheelCreaterHelper : public engine::Behaviour {
  public:
    engine::Ref<engine::vehicle::SteeringControl> steeringControl;
    /// Copies the reference steering control here, steering the front axle, and removes the
    /// placeholder.
    void CreateStreeringWheel(CarCreaterTool& tool);
};

/// A list of objects the author keeps together while dressing a model; no behaviour.
class CarCopyBody : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> copyObjects;
};

}  // namespace Crashline
