/*
 * Builds simple physics objects in code and turns physics messages into text that tests can count.
 * Each message adds one line to the log, and most also keep their payload in a separate list for
 * closer checks. The builders return pointers to objects they leave in the scene.
 */
#include "PhysicsTestScene.h"

namespace physics_test {

using namespace engine;

namespace {
std::string NameOf(const Collider* c) {
    return c ? c->GetGameObject()->Name() : std::string("<none>");
}
}  // namespace

// Matches only at the start of a line: "enter:" counts every trigger entry, and "enter:Gate" would
// also count "enter:Gate2".
int Recorder::Count(const std::string& prefix) const {
    int n = 0;
    for (auto& l : log) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void Recorder::OnTriggerEnter(Collider* other) {
    log.push_back("enter:" + NameOf(other));
    // Kept as a plain pointer, so it is usable only while that collider exists.
    triggerOthers.push_back(other);
}
void Recorder::OnTriggerExit(Collider* other) {
    log.push_back("exit:" + NameOf(other));
}
void Recorder::OnCollisionEnter(const Collision& c) {
    log.push_back("hit:" + NameOf(c.collider));
    hits.push_back(c);
}
void Recorder::OnCollisionExit(const Collision& c) {
    log.push_back("leave:" + NameOf(c.collider));
}
void Recorder::OnJointBreak(float force) {
    log.push_back("break");
    breaks.push_back(force);
}

GameObject* MakeGround(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    // The box is 1 m thick, so a centre at -0.5 puts its top at 0.
    g->GetTransform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {40, 1, 40};
    return g;
}

Rigidbody* MakeBox(const std::string& name, Vector3 position, Vector3 size, float mass) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform()->SetPosition(position);
    g->AddComponent<BoxCollider>()->size = size;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

Rigidbody* MakeBall(const std::string& name, Vector3 position, float radius, float mass) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform()->SetPosition(position);
    g->AddComponent<SphereCollider>()->radius = radius;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

}  // namespace physics_test
