#pragma once
// Internal to engine/physics: the Bullet side of the world. Game code never includes this
// (it pulls in Bullet); the public headers only hold opaque pointers to these entries.
//
// Sections:
//   conversions        engine <-> Bullet vectors, rotations, poses
//   Proxy              what a btCollisionObject's user pointer names (a body, a static
//                      collider or a trigger), with the data the pair filter needs
//   BodyEntry          one Rigidbody: its btRigidBody and compound of solid child colliders
//   ColliderEntry      one Collider: its shape, and its own object when static or a trigger
//   JointEntry         one Joint: its constraint and feedback
//   pair records       trigger and contact pairs seen after a step, and queued events
//   PhysicsWorldImpl   the world and the step
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// ---- conversions ----------------------------------------------------------------------

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(Vector3 p, Quaternion r) {
    return btTransform(ToBt(r), ToBt(p));
}

// ---- Proxy ----------------------------------------------------------------------------

struct BodyEntry;
struct ColliderEntry;
struct PhysicsWorldImpl;

struct Proxy {
    enum class Kind { Body, Static, Trigger };
    explicit Proxy(Kind k) : kind(k) {}
    Kind kind;
    PhysicsWorldImpl* owner = nullptr;  // the world it lives in (not necessarily the current App's)
    uint64_t serial = 0;                // order of creation; pairs and events are sorted by it
    uint32_t layerBits = 1;             // layers of the colliders it carries
    bool dead = false;                  // its component left; purged at the next sync
    bool inWorld = false;
    /// The body this proxy moves with (itself for a body, the attached body for a trigger).
    BodyEntry* Body();
};

// ---- BodyEntry ------------------------------------------------------------------------

/// Feeds a kinematic body its target pose so Bullet derives the velocity it pushes with.
struct KinematicMotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyEntry : Proxy {
    BodyEntry() : Proxy(Kind::Body) {}
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    KinematicMotionState motion;
    std::vector<ColliderEntry*> children;  // solid colliders; index = compound child index
    bool direct = false;                   // the only child's shape is the body's shape
    bool structureDirty = true;
    Vector3 comLocal;  // centre of mass in the body object's frame (metres)

    // Settings last applied to Bullet, so writes to the public fields are noticed.
    float mass = -1, drag = -1, angularDrag = -1, maxAngularVelocity = -1;
    bool useGravity = true, isKinematic = false, autoCom = true;
    int constraints = -1;
    Vector3 com;

    uint64_t writtenVersion = 0;  // Transform version after our last write
    // Left out of the world for a pose or centre of mass that is not finite (Bullet would
    // loop or spread it); tried again once the transform or the centre of mass changes.
    bool nonFinite = false;
    bool warnedNonFinite = false;
    uint64_t refusedVersion = 0;
    Vector3 refusedCom;
    bool hasMoveTarget = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool moveRotationSet = false;
    Vector3 preVelocity, preAngular;  // before the step's solver, for relative velocity

    /// The body's origin pose from the centre-of-mass frame.
    void OriginPose(Vector3& pos, Quaternion& rot) const;
    btTransform ComFrame(Vector3 pos, Quaternion rot) const { return Pose(pos + rot * comLocal, rot); }
};

// ---- ColliderEntry --------------------------------------------------------------------

struct ColliderEntry : Proxy {
    ColliderEntry() : Proxy(Kind::Static) {}
    Collider* c = nullptr;
    Ref<Collider> ref;
    BodyEntry* body = nullptr;                  // compound it is in, or the body a trigger reports to
    std::unique_ptr<btCollisionObject> object;  // own object: static geometry or a trigger
    std::unique_ptr<btCollisionShape> shape;    // nullptr when the collider has no usable shape
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<float> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    Vector3 shapeOffset;  // shape centre from the object origin, its rotation frame
    int childIndex = -1;
    bool shapeDirty = true;
    bool concave = false;  // triangle mesh or heightfield: static only
    uint64_t version = 0;  // Transform version when the pose was taken
    int layer = 0;
    btTransform childPose = btTransform::getIdentity();  // relative to the body's COM frame

    /// World pose of the shape (object pose with the centre offset).
    btTransform WorldShapePose() const;
};

inline BodyEntry* Proxy::Body() {
    if (kind == Kind::Body) return static_cast<BodyEntry*>(this);
    return static_cast<ColliderEntry*>(this)->body;
}

// ---- JointEntry -----------------------------------------------------------------------

struct JointEntry {
    PhysicsWorldImpl* owner = nullptr;
    Joint* j = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;            // nullptr: linked to the world
    Ref<Rigidbody> builtConnectedRef;  // connectedBody when built (in the world or not)
    Vector3 worldAnchor;               // where the pivot was when built
    Vector3 force, torque;             // last step, N and N*m at the pivot
    bool dirty = true;
    bool dead = false;
    bool broken = false;
    bool warned = false;  // "no Rigidbody" told once
    uint64_t serial = 0;
};

// ---- pair records ---------------------------------------------------------------------

struct StoredContact {
    Vector3 point, normal;  // normal from B towards A
    float separation = 0;
    Ref<Collider> a, b;
};

/// One side's view for delivery: the objects to message and what to call "the other".
struct Side {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> colliderObject;
    Ref<GameObject> bodyObject;  // none for static; equal to colliderObject when on the root
};

struct TriggerPair {
    Side a, b;
};

struct ContactPair {
    Side a, b;
    Vector3 impulseOnA;         // N*s
    Vector3 relativeVelocityA;  // A's velocity minus B's at the first contact
    std::vector<StoredContact> contacts;
};

struct QueuedEvent {
    enum class Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit, JointBreak } type;
    TriggerPair trigger;
    ContactPair contact;
    Ref<Joint> joint;
    float force = 0;
};

using PairKey = std::pair<uint64_t, uint64_t>;

// ---- PhysicsWorldImpl -----------------------------------------------------------------

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(App& app);
    ~PhysicsWorldImpl();

    App& app;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    struct Filter : btOverlapFilterCallback {
        PhysicsWorldImpl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    Vector3 gravity{0, -9.81f, 0};
    uint32_t layerCollides[32];  // bit b of layerCollides[a]: layers a and b collide
    bool queriesHitTriggers = false;
    std::set<PairKey> ignoredColliders;  // collider serials, sorted pair

    bool locked = false;
    bool structureDirty = false;
    bool refilterAll = false;
    int64_t steps = 0;
    uint64_t nextSerial = 1;

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<BodyEntry*> writeOrder;  // parents before children, so a child's write is its own
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes freed after the next sync

    // Pairs touching after the last step, sorted by key (the sides are kept for the end event).
    struct KnownTrigger {
        PairKey key;
        TriggerPair pair;
    };
    struct KnownContact {
        PairKey key;
        Side a, b;
    };
    std::vector<KnownTrigger> triggerPairs;
    std::vector<KnownContact> contactPairs;
    // Scratch of RecordPairs, kept to avoid allocating every step.
    struct Seen {
        PairKey key;
        int manifold;
        int point;
        bool operator<(const Seen& o) const { return key < o.key || (key == o.key && manifold < o.manifold); }
    };
    std::vector<Seen> seenTriggers, seenContacts;
    std::vector<KnownTrigger> nextTriggers;
    std::vector<KnownContact> nextContacts;
    std::vector<QueuedEvent> queue;

    // world.cpp
    BodyEntry* AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    ColliderEntry* AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    JointEntry* AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void Sync();
    /// Before a query: structure changes always; poses once per frame and per step.
    void SyncForQuery();
    int64_t queryFrame = -1;
    int64_t querySteps = -1;
    void Step(float dt);
    bool Collide(Proxy* a, Proxy* b) const;
    void ReAdd(Proxy* p);
    void SetGravity(Vector3 g);

    // Sync's parts
    void Purge();
    void AssignColliders();
    void BuildBody(BodyEntry& b);
    /// Takes a body with a non-finite pose or centre of mass out of the world, with one warning.
    void LeaveOut(BodyEntry& b);
    void ApplySettings(BodyEntry& b, bool force);
    void UpdateMassProperties(BodyEntry& b);
    void PlaceOwnObject(ColliderEntry& e);
    void BuildJoint(JointEntry& j);
    void DropJoint(JointEntry& j);
    void PrePoses();
    void PostStep(float dt);
    void CheckJoints(float dt);

    // events.cpp
    void RecordPairs();
    ContactPair MakeContact(const Seen* first, const Seen* last);
    void Deliver();
    Side SideOf(ColliderEntry* e, BodyEntry* body);
    ColliderEntry* ColliderAt(Proxy* p, int index);

    // shapes.cpp: builds e.shape for its collider at the given world scale.
    void BuildShape(ColliderEntry& e, bool forBody);
};

/// The current App's world (made on first use); nullptr with no App.
PhysicsWorldImpl* CurrentWorld(bool create);

}  // namespace engine
