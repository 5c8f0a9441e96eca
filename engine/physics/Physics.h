#pragma once
// Physics: world-wide settings and scene queries of the current App's physics world.
// Layer masks are bit masks of engine::Layers (Layers::GetMask({"Vehicles"})); ~0u means all.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether queries see trigger colliders. UseGlobal follows Physics::QueriesHitTriggers()
/// (false by default: triggers never block rays unless asked).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // of the body's object, or of the collider's when static
};

class Physics {
  public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = 1e30f;

    /// m/s^2, (0, -9.81, 0) by default.
    static Vector3 Gravity();
    static void SetGravity(Vector3 g);

    /// Layers a and b stop (ignore = true) or start colliding again; symmetric. Pairs already
    /// touching separate at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Two particular colliders stop or start colliding with each other.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// Nearest hit along the ray within maxDistance metres. `direction` need not be unit.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// A sphere of `radius` swept along the ray; the nearest first contact.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, in the order they were added to the world.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Applies transforms moved in code to the world now. Queries apply added and removed
    /// colliders at once, but read moved poses only once per frame and per step.
    static void SyncTransforms();
};

}  // namespace engine
