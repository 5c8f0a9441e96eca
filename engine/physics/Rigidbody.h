#pragma once
// Rigidbody: puts its object under the physics simulation. Its colliders (on this object and
// on children without their own Rigidbody) form one compound shape. A dynamic body's pose is
// written to its Transform after every physics step; moving the Transform in code teleports
// it. A kinematic body follows its Transform (or MovePosition/MoveRotation), pushes dynamic
// bodies and is not pushed.
//
// Fields are plain members so templates configure them; writes in code apply at the next
// physics step, the Set* methods apply at once.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;

/// Constraint bits (a mask in Rigidbody::constraints); rotations are frozen about world axes.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

enum class ForceMode {
    Force,           // N, continuous, scaled by the step and the mass
    Acceleration,    // m/s^2, continuous, ignores the mass
    Impulse,         // N*s, at once, scaled by the mass
    VelocityChange,  // m/s, at once, ignores the mass
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    float mass = 1.0f;          // kg (> 0)
    float drag = 0.0f;          // linear drag, 1/s: 0 none, 1 loses ~2% of speed per 0.02 s step
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    /// Local centre of mass; used when useAutoCenterOfMass is false, otherwise the shapes' centroid.
    Vector3 centerOfMass;
    bool useAutoCenterOfMass = true;
    /// Kept for templates; poses are written once per step, never interpolated.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    /// Largest angular speed in rad/s (7 by default, like a wheel that must not explode).
    float maxAngularVelocity = 7.0f;

    void SetMass(float kg);
    void SetDrag(float d);
    void SetAngularDrag(float d);
    void SetUseGravity(bool on);
    void SetIsKinematic(bool on);
    void SetConstraints(int mask);
    void SetCenterOfMass(Vector3 local);

    /// m/s, world space.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    /// rad/s, world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    /// Explosion-style push away from `position` falling off linearly to 0 at `radius`.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Kinematic: moves there during the next step (pushing what is in the way).
    /// Dynamic: teleports.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    Vector3 Position() const;
    Quaternion Rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Velocity of the body at a world point, m/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;
    Vector3 WorldCenterOfMass() const;
    /// Diagonal inertia in the body's frame, kg*m^2.
    Vector3 InertiaTensor() const;

    /// True while the body is in the world (its object active, the component enabled).
    bool InWorld() const { return entry_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    void* entry_ = nullptr;  // owned by the world
};

}  // namespace engine
