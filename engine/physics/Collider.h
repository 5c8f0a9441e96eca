#pragma once
// Collider: the shape part of physics. A collider on an object with a Rigidbody, or on a
// child of one, becomes part of that body's compound shape (child poses relative to the
// body); a collider with no Rigidbody above it is static geometry. Triggers detect overlaps
// (OnTriggerEnter / OnTriggerExit) and never push.
//
// Fields are plain members so templates configure them; a change made in code takes effect
// at the next physics step (or call Refresh() to apply it at once).
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// Surface response. Friction is Coulomb (0 ice, 0.6 rubber on tarmac, 1 grippy);
/// bounciness 0 (dead) .. 1 (keeps all speed).
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    /// Shape centre in this object's local space (scaled with it).
    Vector3 center;
    PhysicMaterial material;

    /// The body this collider belongs to (on this object or an ancestor), nullptr when static.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box around the shape (empty at the object's position while not in the world).
    Bounds GetBounds() const;
    /// Rebuilds the shape now after a field changed in code.
    void Refresh();
    /// Nearest point on the collider to `position` (the position itself when inside), world space.
    Vector3 ClosestPoint(Vector3 position) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    void* entry_ = nullptr;  // owned by the world
};

}  // namespace engine
