#pragma once
// CarCreaterTool: dresses a new body model with the working parts of an existing drivable
// car. It sits on the model's root (next to the vehicle root and its damage component) and
// runs in steps, in this order:
//
//   GetAllComponents  CleanMeshCollider  CopySoundAndEffect  CreateWheel  CreateEngine
//   CreateSteeringWheel  CreateMeshCollider  GetDeformMeshes  GetDisplaceParts
//
// A step whose prerequisite is missing logs why and leaves the car as it was (a wheel count
// that differs from the reference car's is only reported). The result is a car as the game
// expects it: wheels left front, right front, left rear, right rear, the motor and gearbox
// as damage parts, and body colliders made from the model's meshes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleParent.h"
#include "game/vehicle/CarSoundAndEffect.h"

namespace engine {
class MeshFilter;
}

namespace Crashline {

class CarCreaterTool : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> copyCar;
    engine::PhysicMaterial carBodyPhysicMaterial;
    /// Whether carBodyPhysicMaterial was set (a model without it gets a single collider).
    bool hasCarBodyPhysicMaterial = false;
    engine::Ref<engine::GameObject> glassParticle;
    engine::Ref<engine::GameObject> lightGlassParticle;
    engine::Ref<CarSoundAndEffect> carSoundAndEffect;
    engine::Ref<engine::vehicle::VehicleParent> vehicleParent;
    engine::Ref<engine::vehicle::VehicleDamage> vehicleDamage;
    /// Resource folder under which the body colliders' hulls are named ("Protos/Car/Hulls").
    std::string hullFolder = "Protos/Car/Hulls";

    void GetAllComponents();
    void CleanMeshCollider();
    void CopySoundAndEffect();
    void CreateWheel();
    void CreateEngine();
    void CreateSteeringWheel();
    void CreateMeshCollider();
    void GetDeformMeshes();
    void GetDisplaceParts();
    /// Every step in order.
    void RunAll();

    /// The hull meshes the collider step made, by resource path (to be written as files).
    struct Hull {
        std::string path;
        std::shared_ptr<engine::PhysicsMesh> mesh;
    };
    const std::vector<Hull>& Hulls() const { return hulls_; }

    /// True when `go` or an ancestor carries a wheel.
    static bool BelongsToWheel(const engine::GameObject* go);

  private:
    std::shared_ptr<engine::PhysicsMesh> HullFor(const engine::MeshFilter& filter, std::string& path);
    std::vector<Hull> hulls_;
};

/// Removes every tool-only component (the tool, its creators) and the components the car
/// adds to itself at run time, so the tree can be saved as a car template.
void StripAssemblyComponents(engine::GameObject* root);

}  // namespace Crashline
