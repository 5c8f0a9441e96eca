#pragma once
// VehicleDamage: what hits do to a car. Every hit of the car's body raises `collisionEvent`
// (so does the touchdown of the wheels after the car was fully airborne, since a clean
// landing on raycast wheels touches nothing with the body). A hit damages the car when its
// contact lies at or above `collisionIgnoreHeight` in the car's frame (the ground under the
// car does no harm; set it to -100 to count every hit) and its strength — the closing
// speed along the contact normal, less against a lighter body that gives way (MassShare),
// times `damageFactor` — passes `damageThreshold`. Then:
//   - the motor loses health, fully near the damage parts (motor, gearbox), less elsewhere;
//   - deformable meshes are dented and displaceable parts pushed in around the contact;
//   - detachable parts near the contact hang loose or tear off (DetachablePart);
//   - wheels near the contact jam their suspension or, on the hardest hits, tear off.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
struct ContactPoint;
class Mesh;
class MeshFilter;
class Rigidbody;
}  // namespace engine

namespace engine::vehicle {

class DetachablePart;
class VehicleParent;

/// One hit of the car, as the collision event hands it on.
struct VehicleHit {
    Vector3 point;              ///< world contact point
    Vector3 normal{0, 1, 0};    ///< from the other side towards the car
    float strength = 0.0f;      ///< m/s closing speed along the normal (before damageFactor)
    float localHeight = 0.0f;   ///< height of the contact in the car's frame, m
    Collider* other = nullptr;  ///< valid during the event only
    bool landing = false;       ///< the wheels touched down after a flight
    bool damaging = false;      ///< it passed the ignore height and the threshold
};

class VehicleDamage final : public Behaviour {
  public:
    float damageFactor = 1.0f;
    float collisionIgnoreHeight = 0.0f;  ///< m in the car's frame
    float damageThreshold = 2.5f;        ///< m/s of effective strength that starts to hurt
    float motorDamage = 0.02f;           ///< motor health per m/s above the threshold
    /// Share of the motor damage dealt by hits away from every damage part.
    float remoteMotorDamage = 0.35f;
    float damagePartRadius = 1.6f;  ///< m around a damage part that counts as "near"
    std::vector<Ref<Transform>> damageParts;
    std::vector<Ref<MeshFilter>> deformMeshes;
    float deformRadius = 1.0f;   ///< m around the contact that dents
    float deformScale = 0.012f;  ///< m of dent per m/s above the threshold
    float maxDeform = 0.25f;     ///< m of dent a single hit may make
    std::vector<Ref<Transform>> displaceParts;
    float displaceScale = 0.006f;    ///< m per m/s above the threshold
    float maxDisplacement = 0.15f;   ///< m a part may move from where it started
    float jamStrength = 9.0f;        ///< m/s near a wheel that bends its suspension
    float wheelDamageRadius = 1.0f;  ///< m around a wheel that counts as "near"
    float sparksStrength = 4.0f;     ///< m/s that throws sparks and plays the crash sound

    /// Raised on every hit of the body, damaging or not.
    Event<const VehicleHit&> collisionEvent;
    VehicleHit lastHit;
    int hitCount = 0;

    /// Applies one hit by the rules above (the contact callback calls it; tests may too).
    void ApplyHit(VehicleHit hit, const Collider* thisCollider = nullptr);
    /// Fraction of the closing speed a hit on `other` counts with: 1 against static or kinematic
    /// things and anything at least as heavy as this car, less against lighter bodies.
    float MassShare(const Rigidbody* other) const;
    /// The normal of the face a contact came in through: the solver's normal, unless the
    /// point's path over the last steps shows it entered through another face (fast hits).
    Vector3 StruckFace(const ContactPoint& contact, Vector3 relativeVelocity) const;
    /// The detachable parts of the car, in hierarchy order (gathered when it wakes).
    std::vector<DetachablePart*> Parts() const;
    /// Whether `other` belongs to a piece that came off this car (a loose or hanging part, a
    /// torn-off wheel): such a piece bumping into its car is neither damage nor a hit.
    bool IsOwnPiece(const Collider* other) const;

    void OnCollisionEnter(const Collision& collision) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Deform(const VehicleHit& hit, float excess);
    void Displace(const VehicleHit& hit, float excess);
    Ref<VehicleParent> vehicle_;
    std::vector<Ref<DetachablePart>> partRefs_;
    std::unordered_map<const MeshFilter*, std::shared_ptr<Mesh>> dentedMeshes_;
    std::unordered_map<const Transform*, Vector3> displaceOrigins_;
    uint64_t landingHandler_ = 0;
};

}  // namespace engine::vehicle
