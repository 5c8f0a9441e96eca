#include "tools/dynamics/CarDynamics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/vehicle/GasMotor.h"
#include "engine/vehicle/VehicleParent.h"
#include "engine/vehicle/Wheel.h"
#include "game/vehicle/CarConfig.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarDamageController.h"
#include "game/vehicle/CarInput.h"

namespace Crashline {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kKmh = 1.0f / 3.6f;  // m/s per km/h
constexpr float kG = 9.81f;
constexpr float kStep = 0.02f;

/// One car on one slab: the pedals, the clock and what the manoeuvres read.
struct Drive {
    GameObject* car = nullptr;
    CarController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    float time = 0;

    void Pedals(float accel, float brake, float steer) {
        CarInput* in = controller->carInput.Get();
        in->accelValue = accel;
        in->brakeValue = brake;
        in->steerValue = steer;
    }
    void Step() {
        engine::App::Current().RunFrame();
        time += kStep;
    }
    void Run(float seconds) {
        for (float end = time + seconds; time < end;) Step();
    }
    Vector3 Velocity() const { return body->Velocity(); }
    float Speed() const { return Velocity().Magnitude(); }
    Vector3 Position() const { return car->GetTransform()->Position(); }
    Vector3 Forward() const { return car->GetTransform()->Forward(); }
    float Upright() const { return car->GetTransform()->Up().y; }
    /// Steering that keeps the car on the line x = 0 heading along +Z.
    float LaneSteer() const {
        float x = Position().x;
        float heading = Forward().x;
        return engine::Mathf::Clamp(-(0.08f * x + 2.0f * heading + 0.05f * Velocity().x), -0.4f, 0.4f);
    }
    /// Throttle and brake that hold a speed (m/s) against scrub and drag.
    void Cruise(float target, float steer) {
        float err = target - Speed();
        float accel = engine::Mathf::Clamp(0.35f + 0.6f * err, 0.0f, 1.0f);
        float brake = err < -1.0f ? engine::Mathf::Clamp(-0.15f * err, 0.0f, 1.0f) : 0.0f;
        Pedals(brake > 0 ? 0.0f : accel, brake, steer);
    }
    /// Puts the car straight at speed without the run-up (the wheels take the road speed at once).
    void Launch(float speed) { body->SetVelocity(Forward() * speed); }
};

/// A new scene with a flat slab and the car standing on it at the origin, facing +Z.
Drive Place(const ProbeCar& c, Vector3 slabCentre, Vector3 slabSize, float wallZ = 0) {
    engine::SceneManager::CreateEmptyScene("DynamicsProbe");
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform()->SetPosition(slabCentre + Vector3{0, -0.5f, 0});
    floor->GetTransform()->SetLocalScale({slabSize.x, 1, slabSize.z});
    floor->AddComponent<engine::BoxCollider>();
    if (wallZ > 0) {
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition({0, 2, wallZ + 1});
        wall->GetTransform()->SetLocalScale({60, 4, 2});
        wall->AddComponent<engine::BoxCollider>();
    }
    Drive d;
    d.car = engine::Instantiate(c.proto);
    d.controller = d.car->GetComponent<CarController>();
    d.body = d.car->GetComponent<engine::Rigidbody>();
    // As a level places it: the wheel centres at the anchor, here a wheel's radius above the slab.
    auto* wheel = d.car->GetComponentInChildren<engine::vehicle::Wheel>();
    float radius = wheel ? wheel->radius : 0.35f;
    d.car->GetTransform()->SetPosition(Vector3::Up() * (d.controller->WheelDistence() + radius + 0.02f));
    d.Pedals(0, 0, 0);
    d.Run(1.0f);  // settle on the springs
    d.time = 0;
    return d;
}

void Clear() {
    engine::SceneManager::CreateEmptyScene("DynamicsProbeDone");
}

/// Flat out from a standstill: the times to 50 and 100 km/h and the speed after 25 s.
void Acceleration(const ProbeCar& c, CarDynamics& out) {
    Drive d = Place(c, {0, 0, 950}, {200, 1, 2000});
    while (d.time < 25.0f) {
        d.Pedals(1, 0, d.LaneSteer());
        d.Step();
        float v = d.Speed();
        if (out.to50 < 0 && v >= 50 * kKmh) out.to50 = d.time;
        if (out.to100 < 0 && v >= 100 * kKmh) out.to100 = d.time;
    }
    out.topSpeed = d.Speed() / kKmh;
}

/// Full brakes from 100 km/h to a standstill.
void Braking(const ProbeCar& c, CarDynamics& out) {
    Drive d = Place(c, {0, 0, 100}, {200, 1, 300});
    d.Launch(100 * kKmh);
    Vector3 from = d.Position();
    while (d.time < 15.0f) {
        d.Pedals(0, 1, d.LaneSteer());
        d.Step();
        if (d.Speed() < 0.3f) break;
    }
    Vector3 gone = d.Position() - from;
    out.stop100 = std::sqrt(gone.x * gone.x + gone.z * gone.z);
}

/// Full lock at a held speed: the mean sideways acceleration once the car has settled into it.
float Cornering(const ProbeCar& c, float kmh, CarDynamics& out) {
    Drive d = Place(c, {0, 0, 0}, {600, 1, 600});
    float target = kmh * kKmh;
    d.Launch(target);
    while (d.time < 0.5f) {
        d.Cruise(target, d.LaneSteer());
        d.Step();
    }
    Vector3 last = d.Velocity();
    double sum = 0;
    int samples = 0;
    for (float start = d.time; d.time < start + 4.0f;) {
        d.Cruise(target, 1.0f);
        d.Step();
        Vector3 v = d.Velocity();
        Vector3 flat{v.x, 0, v.z};
        Vector3 accel = (v - last) / kStep;
        last = v;
        out.rolled = out.rolled || d.Upright() < 0.3f;
        if (d.time < start + 1.5f || flat.Magnitude() < 1.0f) continue;
        Vector3 dir = flat.Normalized();
        Vector3 side{accel.x, 0, accel.z};
        side -= dir * Vector3::Dot(side, dir);
        sum += side.Magnitude();
        ++samples;
    }
    return samples > 0 ? static_cast<float>(sum / samples) / kG : 0.0f;
}

/// Half lock at 40 km/h, then full throttle: how far the tail steps out (degrees between
/// where the car points and where it goes), the worst moment in two seconds.
void PowerSlide(const ProbeCar& c, CarDynamics& out) {
    Drive d = Place(c, {0, 0, 0}, {600, 1, 600});
    float target = 40 * kKmh;
    d.Launch(target);
    while (d.time < 1.5f) {
        d.Cruise(target, d.time < 0.5f ? d.LaneSteer() : 0.5f);
        d.Step();
    }
    float worst = 0;
    for (float start = d.time; d.time < start + 2.0f;) {
        d.Pedals(1, 0, 0.5f);
        d.Step();
        Vector3 v = d.Velocity();
        Vector3 flat{v.x, 0, v.z};
        if (flat.Magnitude() < 2.0f) continue;
        Vector3 f = d.Forward();
        Vector3 heading{f.x, 0, f.z};
        worst = std::max(worst, Vector3::Angle(heading, flat));
    }
    out.powerSlide = worst;
}

/// Straight into a wall at a held speed; the motor's health (and the game's total) once it
/// has come to rest.
void Wall(const ProbeCar& c, float kmh, float& motor, float* total) {
    Drive d = Place(c, {0, 0, 40}, {200, 1, 200}, 30.0f);
    float target = kmh * kKmh;
    d.Launch(target);
    // Held at speed until the wall stops it (or it has long passed where the wall stands).
    while (d.time < 6.0f && d.Speed() > target * 0.5f) {
        d.Cruise(target, d.LaneSteer());
        d.Step();
    }
    d.Pedals(0, 1, 0);
    d.Run(2.0f);
    CarDamageController* health = d.controller->carDamageController.Get();
    motor = health ? health->MotorHealth() : 1.0f;
    if (total) *total = health ? health->TotalHealthValue() : 1.0f;
}

}  // namespace

std::vector<ProbeCar> CatalogueCars() {
    std::vector<ProbeCar> cars;
    GameObject* proto = engine::Resources::LoadTemplate("Protos/CarCatalogue");
    CarConfig* config = proto ? proto->GetComponent<CarConfig>() : nullptr;
    if (!config) return cars;
    for (auto& ref : config->carInfoList)
        if (CarInfo* info = ref.Get()) cars.push_back({info->fileName, info->carAttribute, info->CarProto()});
    return cars;
}

CarDynamics MeasureCar(const ProbeCar& car) {
    CarDynamics out;
    out.name = car.name;
    out.bars = car.bars;
    if (!car.proto) return out;
    if (auto* body = car.proto->GetComponent<engine::Rigidbody>()) out.mass = body->mass;
    Acceleration(car, out);
    Braking(car, out);
    out.lateral40 = Cornering(car, 40, out);
    out.lateral70 = Cornering(car, 70, out);
    PowerSlide(car, out);
    Wall(car, 60, out.wall60, nullptr);
    Wall(car, 80, out.wall80, &out.health80);
    Clear();
    return out;
}

std::string DynamicsTable(const std::vector<CarDynamics>& cars) {
    std::string s =
        "| car | bars (speed power control mass) | mass kg | 0-50 km/h s | 0-100 km/h s | after 25 s km/h | "
        "100-0 m | lateral g at 40 | lateral g at 70 | power slide deg | wall 60 km/h motor | "
        "wall 80 km/h motor | health after 80 |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    char line[512];
    auto time = [](float t) {
        char b[16];
        if (t < 0) return std::string("-");
        std::snprintf(b, sizeof b, "%.1f", t);
        return std::string(b);
    };
    auto wall = [](float motor) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f%s", motor, motor <= kWreckedMotorHealth ? " wrecked" : "");
        return std::string(b);
    };
    for (const CarDynamics& c : cars) {
        std::snprintf(
            line, sizeof line,
            "| %s | %d %d %d %d | %.0f | %s | %s | %.0f | %.1f | %.2f | %.2f%s | %.0f | %s | %s | %.2f |\n",
            c.name.c_str(), c.bars.speed, c.bars.power, c.bars.controllability, c.bars.mass, c.mass,
            time(c.to50).c_str(), time(c.to100).c_str(), c.topSpeed, c.stop100, c.lateral40, c.lateral70,
            c.rolled ? " rolled" : "", c.powerSlide, wall(c.wall60).c_str(), wall(c.wall80).c_str(),
            c.health80);
        s += line;
    }
    return s;
}

}  // namespace Crashline
