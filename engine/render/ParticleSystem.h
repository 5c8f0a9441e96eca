#pragma once
// ParticleSystem: camera-facing billboards emitted from the object's position along its
// forward within a cone, simulated on scaled time in world space (particles stay where they
// were emitted when the object moves). Colour and size go from their start to their end
// value over each particle's life.
//
// Presets fill in the fields for the game's effects: Sparks (fast, short, additive, fall),
// Smoke (slow, growing, grey, fading), Dust (low brown puffs), Confetti (colourful, falling).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticlePreset { Custom, Sparks, Smoke, Dust, Confetti };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;
    Color tint{1, 1, 1, 1};  // per particle (confetti colours)
};

class ParticleSystem final : public Behaviour {
  public:
    ParticlePreset preset = ParticlePreset::Custom;
    /// Starts playing before the first frame, and again each time it is re-enabled.
    bool playOnAwake = true;
    bool looping = true;
    /// Seconds of one emission cycle; a non-looping system stops emitting after it.
    float duration = 1.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    /// Particles emitted at once when Play starts.
    int burstCount = 0;
    int maxParticles = 200;
    float startLifetime = 1.0f;
    /// Metres per second; each particle picks a speed in [startSpeedMin, startSpeed].
    float startSpeed = 2.0f;
    float startSpeedMin = 1.0f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    /// Multiplies the scene gravity (9.81 m/s^2 down).
    float gravityModifier = 0.0f;
    /// Half-angle of the emission cone around the object's forward, degrees (180 = all around).
    float spreadAngle = 25.0f;
    /// Additive blending (sparks, glows) instead of alpha blending.
    bool additive = false;
    /// Random bright colours per particle (confetti).
    bool randomTint = false;
    /// Flat squares (paper confetti) instead of soft round puffs.
    bool squareParticles = false;

    /// Fills the fields of a preset (keeps playOnAwake and looping).
    void ApplyPreset(ParticlePreset p);

    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Update() override;
    /// Advances the simulation by `dt` seconds (Update calls it with the scaled delta).
    void Simulate(float dt);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitAccumulator_ = 0;
};

}  // namespace engine
