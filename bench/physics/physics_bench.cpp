// One physics step of a busy scene: 100 rigid bodies (boxes and balls) dropped in a heap,
// 4 hinged swings and 10 trigger zones (and, in a second run, a test car) —
// through our App frame with the PhysicsWorld, against a bare Bullet world stepping the
// same bodies. Each run is a whole 6-second episode (drop, pile up, settle), so both sides
// see the same mix of busy and sleeping steps. Target: ours / bare <= 1.2.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serial/Instantiate.h"

namespace {

// Plays the same scripted scene in two worlds and reports what one step costs in each. Bodies,
// SwingPosition and TriggerPosition supply the layout to both BuildOurs and the BareWorld
// constructor, so moving something there moves it on both sides; sizes and hinge settings are
// written out on each side and have to be changed together. Each benchmark iteration builds a
// fresh world, takes one untimed step, times kSteps more and tears the world down untimed.
// Reporter turns the totals into microseconds per step in three globals, which main reads once the
// runs are over.
constexpr int kBodies = 100;
constexpr int kHinges = 4;
constexpr int kTriggers = 10;
constexpr int kSteps = 300;  // 6 s at 0.02 s
// Drives the App's frame delta, Bullet's step and the damping formula in AddBody alike. The
// episode lasts kSteps * kStep seconds, so changing one without the other changes how much
// settling is measured.
constexpr float kStep = 0.02f;

// Carries no size: both sides give a ball radius 0.5, and the bare side makes a box 1 unit wide to
// match.
struct BodySpec {
    bool ball;
    engine::Vector3 position;
};

std::vector<BodySpec> Bodies() {
    std::vector<BodySpec> out;
    for (int i = 0; i < kBodies; ++i) {
        float x = static_cast<float>(i % 5) * 1.1f - 2.2f;
        float z = static_cast<float>(i / 5 % 5) * 1.1f - 2.2f;
        float y = 1.0f + static_cast<float>(i / 25) * 1.2f + static_cast<float>(i % 3) * 0.05f;
        out.push_back({i % 4 == 0, {x, y, z}});
    }
    return out;
}
// Swings stand at x = -8, -3, 2 and 7, at z = 8, clear of the heap's starting grid, which spans
// -2.2 to 2.2.
engine::Vector3 SwingPosition(int i) {
    return {-8.0f + 5.0f * static_cast<float>(i), 3, 8};
}
// Zones run from x = -9 to 9 in steps of 2; being 1.5 wide, neighbours stay 0.5 apart.
engine::Vector3 TriggerPosition(int i) {
    return {-9.0f + 2.0f * static_cast<float>(i), 1, -6};
}

// ---- ours -------------------------------------------------------------------------------

void BuildOurs(bool withVehicle) {
    using namespace engine;
    GameObject* ground = GameObject::Create("Ground");
    // Half the slab's thickness below zero, so its top face lies at y = 0.
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    for (const BodySpec& b : Bodies()) {
        GameObject* g = GameObject::Create(b.ball ? "Ball" : "Box");
        g->GetTransform()->SetPosition(b.position);
        if (b.ball)
            g->AddComponent<SphereCollider>()->radius = 0.5f;
        else
            g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>();
    }
    for (int i = 0; i < kHinges; ++i) {
        GameObject* g = GameObject::Create("Swing");
        g->GetTransform()->SetPosition(SwingPosition(i));
        g->GetTransform()->SetEulerAngles({0, 0, 60});
        g->AddComponent<BoxCollider>()->size = {0.2f, 2, 0.2f};
        g->AddComponent<Rigidbody>();
        auto* h = g->AddComponent<HingeJoint>();
        // The anchor is local: the top end of a bar 2 units high. Starting 60 degrees off vertical
        // gives the bar a real swing instead of letting it hang still.
        h->anchor = {0, 1, 0};
        h->axis = {0, 0, 1};
    }
    for (int i = 0; i < kTriggers; ++i) {
        GameObject* g = GameObject::Create("Zone");
        g->GetTransform()->SetPosition(TriggerPosition(i));
        auto* box = g->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1.5f, 2, 1.5f};
    }
    if (withVehicle) {
        if (GameObject* car = Instantiate(std::string("Tests/Vehicle/TestCar")))
            car->GetTransform()->SetPosition({0, 1, -15});
    }
}

// One iteration is a whole episode, not a step, so the framework's time per iteration covers
// kSteps frames. The inner scope makes the App die while the timer is stopped.
void RunOurs(benchmark::State& state, bool withVehicle) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::AppConfig cfg;
            cfg.fixedFrameDelta = kStep;  // one physics step per frame
            auto app = std::make_unique<engine::App>(cfg);
            BuildOurs(withVehicle);
            app->RunFrame();  // wake-up frame, outside the timing
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) app->RunFrame();
            state.PauseTiming();
        }
        // The timer has to be running again here, because the PauseTiming at the top of the next
        // iteration expects a running timer.
        state.ResumeTiming();
    }
}

// Reporter recognises the benchmarks by parts of these function names, so a rename has to be
// carried over there.
void BM_OurStep(benchmark::State& state) {
    RunOurs(state, false);
}
void BM_OurStepWithVehicle(benchmark::State& state) {
    RunOurs(state, true);
}

// ---- bare Bullet --------------------------------------------------------------------------

struct BareWorld {
    // Declaration order matters: the world keeps pointers to the four objects above it, so they
    // must be built before it and destroyed after it. The shapes are shared by many bodies and
    // come before the vectors, so they outlive the bodies that point at them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.5f};
    btBoxShape swingShape{btVector3(0.1f, 1, 0.1f)};
    btBoxShape zoneShape{btVector3(0.75f, 1, 0.75f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    // Mass 0 makes a static body in Bullet, which needs no inertia. With no motion state, the
    // start pose comes from the construction info. The vector keeps ownership; the returned
    // pointer is borrowed.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btTransform& t) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = t;
        // The same bodies as ours: friction 0.6 per pair (Bullet multiplies the two sides),
        // the engine's default angular drag, the same sleep thresholds and swept cores.
        info.m_friction = 0.7746f;
        // Bullet scales angular velocity by (1 - damping)^dt each step. This value, about 0.049,
        // makes that factor exactly 1 / (1 + 0.05 * kStep) = 1 / 1.001 per step.
        info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* rb = bodies.back().get();
        rb->setSleepingThresholds(0.1f, 0.1f);
        // Swept tests start once a body moves more than half its thinnest side in one step: 0.5
        // for a unit box, 0.1 for a swing 0.2 thick. The static ground never moves and needs none.
        if (mass > 0) {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = mx - mn;
            float minExt = std::min({ext.x(), ext.y(), ext.z()});
            rb->setCcdMotionThreshold(minExt * 0.5f);
            rb->setCcdSweptSphereRadius(minExt * 0.3f);
        }
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        AddBody(&groundShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (const BodySpec& b : Bodies()) {
            btVector3 p(b.position.x, b.position.y, b.position.z);
            // The cast gives both branches a common type, since the two shape pointers are
            // otherwise unrelated.
            AddBody(b.ball ? static_cast<btCollisionShape*>(&ball) : &box, 1,
                    btTransform(btQuaternion::getIdentity(), p));
        }
        for (int i = 0; i < kHinges; ++i) {
            engine::Vector3 p = SwingPosition(i);
            btQuaternion r(btVector3(0, 0, 1), SIMD_PI / 3);
            btRigidBody* rb = AddBody(&swingShape, 1, btTransform(r, btVector3(p.x, p.y, p.z)));
            btVector3 pivot(0, 1, 0), axis(0, 0, 1);
            // The one-body constructor hinges the bar to a fixed point in the world. The pivot is
            // in the bar's own space, as the anchor is in BuildOurs.
            joints.push_back(std::make_unique<btHingeConstraint>(*rb, pivot, axis));
            world.addConstraint(joints.back().get(), true);
        }
        for (int i = 0; i < kTriggers; ++i) {
            engine::Vector3 p = TriggerPosition(i);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&zoneShape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Overlaps are still detected, but nothing is pushed: the bare counterpart of
            // isTrigger.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
    }
    // Runs before any member is destroyed, so the world lets go of everything while it still
    // exists. Joints go first because they refer to bodies.
    ~BareWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto w = std::make_unique<BareWorld>();
            // Matches the untimed wake-up frame in RunOurs. Zero substeps makes Bullet advance by
            // exactly kStep in one step, rather than dividing the time into its default 1/60 s
            // steps.
            w->world.stepSimulation(kStep, 0);
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) w->world.stepSimulation(kStep, 0);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// Microseconds per step; 0 means that benchmark has not reported.
double g_ours = 0, g_oursVehicle = 0, g_bare = 0;

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The accumulated time is in seconds whatever display unit is set. Two episodes taking
            // 0.6 s in total give 0.3 s each, and 0.3 / 300 * 1e6 = 1000 us per step.
            double perStep = r.real_accumulated_time / static_cast<double>(r.iterations) / kSteps * 1e6;
            const std::string name = r.benchmark_name();
            // Must be tested before "OurStep", which is also part of this name.
            if (name.find("OurStepWithVehicle") != std::string::npos)
                g_oursVehicle = perStep;
            else if (name.find("OurStep") != std::string::npos)
                g_ours = perStep;
            else if (name.find("Bare") != std::string::npos)
                g_bare = perStep;
        }
    }
};

}  // namespace

BENCHMARK(BM_OurStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurStepWithVehicle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("per step: ours %.1f us, bare bullet %.1f us\n", g_ours, g_bare);
    // A benchmark filter can leave the bare run out, and its zero must not become a divisor.
    if (g_bare > 0) std::printf("physics step ratio (ours / bare bullet): %.2f\n", g_ours / g_bare);
    if (g_bare > 0 && g_oursVehicle > 0)
        std::printf("physics step ratio with the test car (ours / bare bullet): %.2f\n",
                    g_oursVehicle / g_bare);
    benchmark::Shutdown();
    return 0;
}
