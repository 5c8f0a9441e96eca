/*
 * Emits and moves particles on the CPU and works out their colour and size from their age. Update
 * passes the frame time to Simulate, which ages and removes particles first and then, while
 * playing, emits by rate and by burst through Emit. Play and Stop switch emission only: particles
 * already alive keep moving after it ends, unless Stop is told to clear them. The fields are read
 * at the moment of use, so changing the colours or sizes also affects living particles, while
 * speed and lifetime are fixed at birth.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_ENUM(ParticlePreset, ParticlePreset,
            {{ParticlePreset::Custom, "Custom"},
             {ParticlePreset::Sparks, "Sparks"},
             {ParticlePreset::Smoke, "Smoke"},
             {ParticlePreset::Dust, "Dust"},
             {ParticlePreset::Confetti, "Confetti"}});

ENGINE_COMPONENT(ParticleSystem) {
    t.Field("preset", &ParticleSystem::preset)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("additive", &ParticleSystem::additive)
        .Field("randomTint", &ParticleSystem::randomTint)
        .Field("squareParticles", &ParticleSystem::squareParticles)
        .Method("Play", &ParticleSystem::Play);
}

// Overwrites the emission, look and motion fields with the preset's values; Custom leaves them as
// they are. playOnAwake and looping are not touched, so they combine with every preset. Presets
// with a rate of 0 rely on burstCount alone, the others on the rate alone.
void ParticleSystem::ApplyPreset(ParticlePreset p) {
    preset = p;
    switch (p) {
        case ParticlePreset::Custom:
            break;
        case ParticlePreset::Sparks:
            emissionRate = 0, burstCount = 40, duration = 0.3f, maxParticles = 200;
            startLifetime = 0.5f, startSpeed = 9, startSpeedMin = 4, startSize = 0.08f, endSize = 0.02f;
            startColor = {1.0f, 0.85f, 0.4f, 1}, endColor = {1.0f, 0.3f, 0.05f, 0};
            gravityModifier = 1, spreadAngle = 70, additive = true, randomTint = false,
            squareParticles = false;
            break;
        case ParticlePreset::Smoke:
            emissionRate = 12, burstCount = 0, duration = 2, maxParticles = 120;
            startLifetime = 2.5f, startSpeed = 1.5f, startSpeedMin = 0.6f, startSize = 0.5f, endSize = 2.2f;
            startColor = {0.45f, 0.45f, 0.45f, 0.6f}, endColor = {0.6f, 0.6f, 0.6f, 0};
            // Negative gravity makes smoke rise: -9.81 * -0.05 is about 0.49 m/s² upwards.
            gravityModifier = -0.05f, spreadAngle = 20, additive = false, randomTint = false,
            squareParticles = false;
            break;
        case ParticlePreset::Dust:
            emissionRate = 20, burstCount = 0, duration = 1, maxParticles = 100;
            startLifetime = 1.2f, startSpeed = 1.2f, startSpeedMin = 0.3f, startSize = 0.3f, endSize = 1.2f;
            startColor = {0.62f, 0.52f, 0.38f, 0.5f}, endColor = {0.7f, 0.62f, 0.5f, 0};
            gravityModifier = 0.02f, spreadAngle = 60, additive = false, randomTint = false,
            squareParticles = false;
            break;
        case ParticlePreset::Confetti:
            emissionRate = 0, burstCount = 120, duration = 0.2f, maxParticles = 300;
            startLifetime = 3, startSpeed = 8, startSpeedMin = 4, startSize = 0.12f, endSize = 0.12f;
            // White start and end colours let the random tint show unchanged; only alpha fades,
            // from 1 to 0.6.
            startColor = {1, 1, 1, 1}, endColor = {1, 1, 1, 0.6f};
            gravityModifier = 0.25f, spreadAngle = 35, additive = false, randomTint = true,
            squareParticles = true;
            break;
    }
}

void ParticleSystem::Awake() {
    // Runs before Start, so the first Play already uses the preset's burst and duration. Values
    // set by hand before this point are replaced unless the preset is Custom.
    if (preset != ParticlePreset::Custom) ApplyPreset(preset);
}

void ParticleSystem::OnEnable() {
    if (App* app = App::TryCurrent()) app->Get<RenderService>().Register(this);
    // The first start waits for Start, so fields set right after AddComponent still count.
    if (Started() && playOnAwake && !playing_) Play();
}

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

// Particles and the playing state are kept, so enabling again carries on from where it was instead
// of restarting.
void ParticleSystem::OnDisable() {
    if (App* app = App::TryCurrent())
        if (auto* rs = app->Find<RenderService>()) rs->Unregister(this);
}

// Restarts the clock and drops any fraction of a particle still owed. Living particles stay and
// count towards maxParticles, so a burst on top of them may be cut short.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitAccumulator_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

// Adds up to count particles at the object's current position, whether or not the system is
// playing. Positions are in world space, so particles already emitted do not follow the object
// when it moves.
void ParticleSystem::Emit(int count) {
    Transform* t = GetTransform();
    Vector3 origin = t ? t->Position() : Vector3::Zero();
    Quaternion rot = t ? t->Rotation() : Quaternion::Identity();
    // At 180 degrees the cosine is -1, so cosA spans -1 to 1 and the cone becomes a full sphere;
    // at 0 every particle goes straight along the object's +Z.
    float spread = Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    static const Color tints[] = {{1, 0.25f, 0.3f, 1}, {0.2f, 0.8f, 1, 1}, {1, 0.85f, 0.1f, 1},
                                  {0.4f, 1, 0.4f, 1},  {0.9f, 0.4f, 1, 1}, {1, 0.6f, 0.2f, 1}};
    // The cap is checked before each particle and the excess is dropped, not queued. With 190
    // alive and a cap of 200, a burst of 40 adds 10. A negative cap counts as 0.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) {
        // Uniform direction in a cone around +Z: cos of the angle uniform in [cos spread, 1].
        float cosA = 1 - Random::Value() * (1 - std::cos(spread));
        // Rounding can push the difference slightly below zero, which would make the root NaN.
        float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        float phi = Random::Value() * 2 * Mathf::PI;
        Vector3 dir = rot * Vector3{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
        Particle p;
        p.position = origin;
        // Taking the smaller value keeps the range in order when startSpeedMin is above
        // startSpeed; the speed is then just startSpeed.
        p.velocity = dir * Random::Range(std::min(startSpeedMin, startSpeed), startSpeed);
        // Varied lifetimes keep a burst from vanishing in one frame: 0.5 s becomes 0.4 to 0.5 s.
        // The floor keeps the divisor in ColorOf and SizeOf above zero.
        p.lifetime = std::max(startLifetime * Random::Range(0.8f, 1.0f), 0.01f);
        p.size = startSize;
        p.rotation = Random::Range(0.0f, 360.0f);
        p.tint = randomTint ? tints[Random::Range(0, 6)] : Color::White();
        particles_.push_back(p);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime) * p.tint;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Mathf::Lerp(startSize, endSize, p.age / p.lifetime);
}

// A step of zero or less changes nothing, so a paused clock freezes both motion and emission.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing expired particles before emitting frees room under maxParticles, and keeps age /
    // lifetime below 1 for those that remain.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (emissionRate > 0) {
        emitAccumulator_ += emissionRate * dt;
        int n = static_cast<int>(emitAccumulator_);
        // The fraction is carried over so that low rates still emit at high frame rates. At rate
        // 12 and dt 0.05 the sum goes 0.6, then 1.2: one particle is emitted and 0.2 kept.
        emitAccumulator_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
    }
    if (playTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so loops do not drift: 2.1 s with a duration of 2 restarts at
            // 0.1. The floor avoids fmod by zero, which gives NaN. A step spanning several
            // durations still fires one burst.
            playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
            if (burstCount > 0) Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

}  // namespace engine
