// Reflection of the physics components and records, so templates configure them.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/serial/Reflect.h"

namespace engine {

// The strings are what data refers to and are independent of the C++ names, so renaming an
// enumerator leaves them as they are, while editing a string changes the accepted data.
ENGINE_ENUM(RigidbodyInterpolation, RigidbodyInterpolation,
            {{RigidbodyInterpolation::None, "None"},
             {RigidbodyInterpolation::Interpolate, "Interpolate"},
             {RigidbodyInterpolation::Extrapolate, "Extrapolate"}});
ENGINE_ENUM(ForceMode, ForceMode,
            {{ForceMode::Force, "Force"},
             {ForceMode::Acceleration, "Acceleration"},
             {ForceMode::Impulse, "Impulse"},
             {ForceMode::VelocityChange, "VelocityChange"}});

// CombineMaterials reads friction and bounciness through the collider when a contact is added, and
// averages the two sides.
ENGINE_RECORD(PhysicMaterial) {
    t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness);
}
// Angles in degrees. BuildJoint sorts min and max, so their order does not matter, and reads them
// only when the constraint is built.
ENGINE_RECORD(JointLimits) {
    t.Field("min", &JointLimits::min)
        .Field("max", &JointLimits::max)
        .Field("bounciness", &JointLimits::bounciness);
}
// Step reads these before every simulation step, so changes act without a rebuild. targetPosition
// is in degrees, while spring and damper work on radians.
ENGINE_RECORD(JointSpring) {
    t.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

// Plain members without setters are enough here: ApplySettings compares them with the body entry's
// copies at each sync. `constraints` is a bit mask, with 2, 4 and 8 freezing movement along x, y
// and z, and 16, 32 and 64 rotation about them.
ENGINE_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("useAutoCenterOfMass", &Rigidbody::useAutoCenterOfMass)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

ENGINE_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("material", &Collider::material);
}
ENGINE_COMPONENT(BoxCollider) {
    t.Base<Collider>().Field("size", &BoxCollider::size);
}
ENGINE_COMPONENT(SphereCollider) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
}
// `direction` is 0, 1 or 2 for the x, y or z axis, and `height` includes both round ends.
ENGINE_COMPONENT(CapsuleCollider) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
ENGINE_COMPONENT(MeshCollider) {
    t.Base<Collider>().Field("convex", &MeshCollider::convex).Field("sharedMesh", &MeshCollider::sharedMesh);
}
// `heights` needs width times length entries; otherwise BuildShape uses a flat grid.
ENGINE_COMPONENT(TerrainCollider) {
    t.Base<Collider>()
        .Field("width", &TerrainCollider::width)
        .Field("length", &TerrainCollider::length)
        .Field("heights", &TerrainCollider::heights)
        .Field("size", &TerrainCollider::size);
}
// Adds no fields of its own and is configured exactly like its base.
ENGINE_COMPONENT(HeightfieldCollider) {
    t.Base<TerrainCollider>();
}

// Without a connectedBody the joint holds on to the world. The two break limits are compared with
// the measured load after each step.
ENGINE_COMPONENT(Joint) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("breakForce", &Joint::breakForce)
        .Field("breakTorque", &Joint::breakTorque)
        .Field("enableCollision", &Joint::enableCollision);
}
ENGINE_COMPONENT(HingeJoint) {
    t.Base<Joint>()
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring);
}
// Has no settings beyond the base; BuildJoint makes a fixed constraint for a joint that is not a
// hinge.
ENGINE_COMPONENT(FixedJoint) {
    t.Base<Joint>();
}

}  // namespace engine
