// CPU particles stepped by the render registry in game time: they are born at the set rate or in
// bursts, age, die, stop, and freeze with the game.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// The tests set up an emitter, move the scene's clock on by frames or seconds, and compare the
// live particles with what rate, lifetime and bursts should have given by then. Counts that depend
// on frame timing get a margin of one.
class ParticleSystemTest : public testing_support::SceneFixture {
 protected:
  /// A system that emits `rate` particles a game second, each living `lifetime` seconds.
  ParticleSystem* SpawnEmitter(float rate, float lifetime) {
    GameObject* object = scene().CreateObject("Sparks");
    object->SetActive(false);  // authored first, as a scene would, then woken
    ParticleSystem* ps = object->AddComponent<ParticleSystem>();
    ps->emissionRate = rate;
    ps->startLifetime = lifetime;
    // Particles stand still unless a test asks for speed, which it must do before they are born.
    ps->startSpeed = 0.0f;
    object->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndEachParticleDiesAtTheEndOfItsLife) {
  ParticleSystem* ps = SpawnEmitter(30.0f, 0.5f);
  ASSERT_TRUE(ps->IsPlaying()) << "plays on awake";
  StepSeconds(0.25f);
  EXPECT_NEAR(ps->ParticleCount(), 7, 1);  // 30 a second for a quarter second
  StepSeconds(1.0f);
  // Births and deaths balance: about half a second's worth alive.
  EXPECT_NEAR(ps->ParticleCount(), 15, 1);
  // Strictly less: a particle that reaches its lifetime is removed in that step and is not seen at
  // 0.5.
  for (const Particle& p : ps->Particles()) EXPECT_LT(p.age, 0.5f);

  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive()) << "the live ones finish their lives";
  // Longer than the 0.5 second lifetime, so even a particle born just before Stop is gone.
  StepSeconds(0.6f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesMoveAgeAndChangeColourInGameTimeAndFreezeAtTimeScaleZero) {
  ParticleSystem* ps = SpawnEmitter(0.0f, 2.0f);
  ps->transform().localPosition = Vec3(0.0f, 1.0f, 0.0f);
  ps->startSpeed = 2.0f;
  ps->coneAngle = 0.0f;  // straight up the object's +y
  ps->gravity = Vec3(0.0f, -1.0f, 0.0f);
  ps->useColorOverLifetime = true;
  ps->colorOverLifetime = ColorGradient({{0.0f, Rgba{1, 1, 1, 1}}, {1.0f, Rgba{1, 1, 1, 0}}});
  ps->endSizeScale = 0.0f;
  // With a rate of 0 this is the only particle. The speed, cone and position above have to be in
  // place first, because it starts out with them.
  ps->Emit(1);

  StepSeconds(1.0f);
  ASSERT_EQ(ps->ParticleCount(), 1);
  const Particle p = ps->Particles()[0];
  EXPECT_NEAR(p.age, 1.0f, 1e-3f);
  // The speed of 2 less one second of gravity at 1 leaves 1.
  EXPECT_NEAR(p.velocity.y, 1.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 1.0f + 2.0f - 0.5f, 0.05f);  // y0 + v t - g t^2 / 2, stepped per frame
  // An age of 1 in a life of 2 is the halfway point: alpha going from 1 to 0 is at 0.5, and so is
  // the size scale going from 1 to 0.
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
  EXPECT_NEAR(p.size, 0.5f * p.startSize, 0.01f);

  runtime.clock.SetTimeScale(0.0f);
  StepSeconds(5.0f);
  EXPECT_NEAR(ps->Particles()[0].age, 1.0f, 1e-3f) << "no game time passed";
  runtime.clock.SetTimeScale(1.0f);
  // Age 1.0 plus 1.1 passes the lifetime of 2, which shows that ageing picks up where it was
  // frozen.
  StepSeconds(1.1f);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ABurstOfANonLoopingSystemFiresOnceAndThenItStopsPlaying) {
  ParticleSystem* ps = SpawnEmitter(0.0f, 0.3f);
  ps->looping = false;
  ps->duration = 1.0f;
  ps->bursts = {{0.0f, 12}, {0.5f, 3}};
  // The emitter began playing when it was woken, before the bursts were set. Stopping and playing
  // again runs the cycle from its start with the new settings.
  ps->Stop(true);
  ps->Play();

  StepFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 12);
  StepSeconds(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 3) << "the first burst died, the second was born";
  // About 1.1 seconds in all, past the duration of 1.0, so a looping system would have begun again
  // here.
  StepSeconds(0.6f);
  EXPECT_FALSE(ps->IsPlaying()) << "one cycle only";
  ps->Play();
  StepFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 12) << "Play starts a new cycle";
}

TEST_F(ParticleSystemTest, HidingTheObjectClearsTheEffectAndShowingItPlaysAfresh) {
  // A lifetime of 5 seconds outlasts the test, so a count of zero can come only from hiding the
  // object.
  ParticleSystem* ps = SpawnEmitter(60.0f, 5.0f);
  StepSeconds(0.5f);
  ASSERT_GT(ps->ParticleCount(), 0);
  RenderRegistry& registry = RenderRegistry::Of(scene());
  ASSERT_EQ(registry.ParticleSystems().size(), 1u);

  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(registry.ParticleSystems().empty());
  StepSeconds(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 0) << "a hidden system is not simulated";

  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  StepSeconds(0.5f);
  EXPECT_GT(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximumAndSurvivesBrokenSettings) {
  ParticleSystem* ps = SpawnEmitter(1000.0f, 10.0f);
  // A thousand births a second that each live 10 seconds would pass 25 at once, so the cap alone
  // sets the count.
  ps->maxParticles = 25;
  StepSeconds(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 25);

  ps->duration = 0.0f;
  ps->emissionRate = std::nanf("");
  ps->coneAngle = std::nanf("");
  StepSeconds(0.2f);
  EXPECT_LE(ps->ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  const auto run = [this] {
    // Seeding inside the lambda starts both runs at the same point of the random sequence; without
    // it the second run would draw the numbers that follow the first. No frame is stepped, so the
    // velocities are those at birth.
    runtime.random.Seed(42);
    ParticleSystem* ps = SpawnEmitter(0.0f, 1.0f);
    ps->startSpeed = ParticleRange(1.0f, 3.0f);
    ps->coneAngle = 90.0f;
    ps->Emit(5);
    std::vector<Vec3> velocities;
    for (const Particle& p : ps->Particles()) velocities.push_back(p.velocity);
    return velocities;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
