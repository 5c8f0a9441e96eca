/*
 * Exercises a particle system through emission, ageing, looping, presets and automatic start. Most
 * tests call Simulate with chosen time steps, so their results do not depend on frames; the last
 * one runs real frames to cover time scale and play on awake. Make creates each system, by default
 * one that stays stopped until Play or Emit is called.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class ParticlesTest : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        NewScene();
    }
    ParticleSystem* Make(bool playOnAwake = false) {
        auto* p = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        return p;
    }
};

TEST_F(ParticlesTest, EmissionRespectsTheCapLifetimeAndCone) {
    ParticleSystem* p = Make();
    p->maxParticles = 50;
    // With no spread each particle leaves exactly along the forward axis, so velocity must have no
    // y or z part.
    p->spreadAngle = 0;
    p->startLifetime = 1;
    p->GetTransform()->SetForward({1, 0, 0});
    p->Emit(80);
    // 80 were asked for, and the cap of 50 drops the rest.
    ASSERT_EQ(p->ParticleCount(), 50);
    for (const Particle& q : p->Particles()) {
        EXPECT_GT(q.velocity.x, 0);
        EXPECT_NEAR(q.velocity.y, 0, 1e-4f);
        EXPECT_NEAR(q.velocity.z, 0, 1e-4f);
    }
    EXPECT_FALSE(p->IsPlaying());
    p->Simulate(0.5f);
    EXPECT_EQ(p->ParticleCount(), 50);  // lifetimes are 0.8 to 1 s
    // The total is now 1.1 s, past the longest possible lifetime of 1 s.
    p->Simulate(0.6f);
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticlesTest, NonLoopingStopsEmittingAfterItsDurationLoopingBurstsEveryCycle) {
    ParticleSystem* once = Make();
    once->looping = false;
    once->duration = 1;
    once->emissionRate = 10;
    once->startLifetime = 0.5f;
    once->Play();
    // Ten steps of 0.1 s use up the duration of 1 s. Particles born near the end live up to 0.5 s
    // more, so the system is alive though no longer playing.
    for (int i = 0; i < 10; ++i) once->Simulate(0.1f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(once->IsAlive());
    once->Simulate(0.6f);
    EXPECT_FALSE(once->IsAlive());

    ParticleSystem* loop = Make();
    // With no steady emission every particle comes from a burst: 5 on Play and 5 more when 1.05 s
    // crosses into the second cycle. The long lifetime keeps the first 5 in the count.
    loop->emissionRate = 0;
    loop->burstCount = 5;
    loop->duration = 1;
    loop->startLifetime = 10;
    loop->Play();
    EXPECT_EQ(loop->ParticleCount(), 5);
    loop->Simulate(1.05f);
    EXPECT_EQ(loop->ParticleCount(), 10);
    loop->Stop();
    loop->Simulate(1.0f);
    EXPECT_EQ(loop->ParticleCount(), 10);  // stopping lets live particles finish
    loop->Stop(true);
    EXPECT_EQ(loop->ParticleCount(), 0);
}

TEST_F(ParticlesTest, ColourAndSizeGoFromStartToEndOverLife) {
    ParticleSystem* p = Make();
    p->startColor = Color(1, 0, 0, 1);
    p->endColor = Color(0, 0, 1, 0);
    p->startSize = 1;
    p->endSize = 3;
    Particle q;
    q.lifetime = 2;
    q.age = 0;
    EXPECT_EQ(p->ColorOf(q), Color(1, 0, 0, 1));
    // Age 1 of 2 is half of life, so colour and size must be midway: red and blue at 0.5, alpha at
    // 0.5, and size 2 between 1 and 3.
    q.age = 1;
    EXPECT_EQ(p->ColorOf(q), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(p->SizeOf(q), 2);
}

TEST_F(ParticlesTest, PresetsGiveEachEffectItsCharacter) {
    struct Case {
        ParticlePreset preset;
        bool additive, burst, grows, falls, tinted;
    };
    const Case cases[] = {
        {ParticlePreset::Sparks, true, true, false, true, false},
        {ParticlePreset::Smoke, false, false, true, false, false},
        {ParticlePreset::Dust, false, false, true, true, false},
        {ParticlePreset::Confetti, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        ParticleSystem* p = Make();
        p->ApplyPreset(c.preset);
        EXPECT_EQ(p->additive, c.additive);
        EXPECT_EQ(p->burstCount > 0, c.burst);
        EXPECT_EQ(p->endSize > p->startSize, c.grows);
        EXPECT_EQ(p->gravityModifier > 0, c.falls);
        EXPECT_EQ(p->randomTint, c.tinted);
        EXPECT_LT(p->endColor.a, p->startColor.a);  // every effect fades out
    }
}

TEST_F(ParticlesTest, SimulatesOnScaledTimeAndPlaysOnAwake) {
    ParticleSystem* p = Make(true);
    p->emissionRate = 0;
    // Adding the component does not start it at once; the first frame does, which leaves time for
    // the settings above.
    EXPECT_FALSE(p->IsPlaying());
    RunFrames(1);
    EXPECT_TRUE(p->IsPlaying());
    p->Emit(1);
    // About a second of frames at this scale adds almost no age, which shows that particles follow
    // scaled time.
    Time::SetTimeScale(0.00001f);
    RunFrames(60);
    EXPECT_LT(p->Particles()[0].age, 0.001f);
    Time::SetTimeScale(1);
    // Thirty frames have to add about half a second, that is, 60 frames per second.
    RunFrames(30);
    EXPECT_NEAR(p->Particles()[0].age, 0.5f, 0.02f);
}

}  // namespace
