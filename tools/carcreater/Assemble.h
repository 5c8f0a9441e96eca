#pragma once
// The assembly run behind the carcreater program: a body model (a template carrying a
// CarCreaterTool) in, a drivable car out.
#include <string>
#include <vector>

#include "tools/carcreater/CarCreaterTool.h"

namespace engine {
class GameObject;
}

namespace Crashline {

struct AssembleOptions {
    /// The model's template text and a name for it in error lines.
    std::string modelText;
    std::string modelName;
    /// Resource path of the reference car ("Protos/Car/Hatchback"); empty: the model's copyCar.
    std::string reference;
    /// Field settings applied after the steps: "Object/Path:Type.field=<json>" ("" path = root),
    /// e.g. "Engine:GasMotor.maxTorque=420", ":Rigidbody.mass=1900" or "*:Wheel.radius=0.42" (every wheel).
    std::vector<std::string> settings;
    /// Name of the finished car's root; empty keeps the model's.
    std::string name;
};

/// Runs every step on a live copy of the model in the active scene and strips the tool's
/// components. The car (not awake as a template: a live object) or nullptr with *error set.
engine::GameObject* AssembleCar(const AssembleOptions& options, std::string* error,
                                std::vector<CarCreaterTool::Hull>* hulls = nullptr);

/// Applies one "Path:Type.field=<json>" setting below `root`; false with *error when the
/// object, component, field or value is wrong.
bool ApplySetting(engine::GameObject* root, const std::string& setting, std::string* error);

}  // namespace Crashline
