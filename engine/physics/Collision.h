#pragma once
// Contact data handed to OnCollisionEnter / OnCollisionExit. Everything is seen from the
// receiving side: `collider`, `rigidbody`, `gameObject` and `transform` name the OTHER side,
// normals point from the other side towards the receiver, and `impulse` is what the step's
// solver applied to the receiver. The pointers are valid during the callback only.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;            // world position, between the two surfaces
    Vector3 normal;           // unit, from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other side's collider
    Rigidbody* rigidbody = nullptr;    // the other side's body, nullptr for static geometry
    GameObject* gameObject = nullptr;  // the other side's body object (or the collider's for static)
    Transform* transform = nullptr;
    /// Total impulse applied to this side in the step, N*s (magnitude / 0.02 s gives the force).
    Vector3 impulse;
    /// Velocity of this side relative to the other at the first contact, m/s, taken before the
    /// step's solver changed it (a car hitting a wall at 20 m/s reads about 20 here).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
