#pragma once
// Small builders for physics tests: objects made in code, plus a behaviour that records
// every physics message it hears.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

/// Records physics messages in arrival order ("enter:Gate", "exit:Gate", "hit:Ground" ...).
class Recorder : public engine::Behaviour {
  public:
    std::vector<std::string> log;
    std::vector<engine::Collision> hits;
    std::vector<engine::Collider*> triggerOthers;
    std::vector<float> breaks;

    int Count(const std::string& prefix) const;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnJointBreak(float force) override;
};

/// A static box whose top face is at y = 0, 40 m square.
engine::GameObject* MakeGround(const std::string& name = "Ground");
/// A dynamic (or kinematic) box of `size` at `position`.
engine::Rigidbody* MakeBox(const std::string& name, engine::Vector3 position,
                           engine::Vector3 size = {1, 1, 1}, float mass = 1.0f);
engine::Rigidbody* MakeBall(const std::string& name, engine::Vector3 position, float radius = 0.5f,
                            float mass = 1.0f);

}  // namespace physics_test
