#pragma once
// PhysicsWorld: the current App's physics world (App::Current().Get<PhysicsWorld>()).
// Each fixed step (Time::FixedDeltaTime(), 0.02 s of scaled time, after FixedUpdate) it
//   1. applies pending adds and removals and poses moved in code (kinematic bodies, teleports),
//   2. steps the world once (locked: nothing joins or leaves until the step is over),
//   3. writes dynamic poses back to the Transforms, checks joint break forces and records
//      trigger and contact begins and ends.
// The recorded events are delivered afterwards, in PhysicsEvents(), to the behaviours on both
// objects (and on the body's object for child colliders), in a fixed order so runs repeat:
// trigger begins, trigger ends, contact begins, contact ends, joint breaks.
//   - Messages reach every behaviour of an active object, disabled ones included, so a
//     script can switch itself on when hit.
//   - Trigger pairs are per collider (a car with three colliders enters a gate three times);
//     contact pairs are per body (one OnCollisionEnter per hit of a car, whatever part hit).
//   - A pair whose side left the world (disabled, deactivated, destroyed) ends after the next
//     step, told to the side that is left; `other` is nullptr when that collider was destroyed.
//   - Joints break on the force of the step just taken; the behaviours on the joint's object
//     hear OnJointBreak(force), then Joint::onBreak is raised, then the joint is destroyed.
#include <cstdint>
#include <memory>

#include "engine/core/App.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
struct PhysicsWorldImpl;

struct PhysicsStats {
    int dynamicBodies = 0;
    int kinematicBodies = 0;
    int staticColliders = 0;
    int triggers = 0;
    int joints = 0;
    int touchingPairs = 0;  // contact pairs after the last step
    int triggerPairs = 0;
    int64_t steps = 0;
};

class PhysicsWorld final : public Service {
  public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld() override;

    void PhysicsStep() override;
    void PhysicsEvents() override;
    void SceneUnloading(Scene*) override {}

    /// Steps once by `dt` seconds outside the frame loop (tools, benchmarks); events stay queued.
    void Step(float dt);
    /// Applies pending structure changes and poses moved in code.
    void Sync();
    /// True while the solver runs.
    bool Locked() const;
    PhysicsStats Stats() const;

    PhysicsWorldImpl& Impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
