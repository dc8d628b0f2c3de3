// The cost of one physics step in a world like the game's at its fullest: two ragdolls of 11
// bodies over a row of 70 static tiles, 25 chasers each with a kinematic body and a trigger
// sight sphere walking their circles, and one downward ray per ragdoll body per step. "ours"
// runs it through PhysicsWorld and the components; "bullet" runs the very same Bullet world by
// hand (poses set, one Bullet step, dynamic poses read back, the rays). The last line printed
// compares the two.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/ReferenceSkeleton.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kTileLayer = 6;
constexpr int kChasers = 25;
constexpr int kKickEvery = 100;  // steps: the ragdolls are thrown up again and again
// The whole ragdoll at once, so no joint strains and both sides do the same Bullet steps.
constexpr float kKickUp = 5.0f, kKickForward = 1.0f;  // m/s

/// The game's world at its fullest, built with the engine's components.
struct GameWorld {
  Runtime runtime;
  std::vector<Transform*> chasers;
  std::vector<Vec3> homes;
  std::vector<Rigidbody*> ragdollBodies;
  long steps = 0;

  explicit GameWorld(int maxSubsteps = 1) {
    runtime.scenes.Register(0, "Bench", [this](Scene& scene) { Build(scene); });
    runtime.scenes.LoadSceneNow(0);
    physics().SetMaxSubsteps(maxSubsteps);
    for (int i = 0; i < 60; ++i) StepOurs();  // the ragdolls land first
  }

  Scene& scene() { return runtime.ActiveScene(); }
  PhysicsWorld& physics() { return scene().GetSystem<PhysicsWorld>(); }

  GameObject* Object(Scene& scene, const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().localPosition = position;
    return object;
  }

  void Build(Scene& scene) {
    Object(scene, "Ground", {0, -0.5f, 60})->AddComponent<BoxCollider>()->size = {60, 1, 300};
    for (int i = 0; i < 70; ++i) {
      GameObject* tile = Object(scene, "PostLevel_" + std::to_string(i + 1), {0, 0.05f, 60.0f + 2.0f * i});
      tile->layer = kTileLayer;
      tile->AddComponent<BoxCollider>()->size = {8, 0.1f, 2};
    }
    for (int i = 0; i < kChasers; ++i) {
      const Vec3 home{-8.0f + 4.0f * (i % 5), 0.0f, 4.0f + 8.0f * (i / 5)};
      GameObject* chaser = Object(scene, "Chaser" + std::to_string(i), home);
      chaser->AddComponent<Rigidbody>()->isKinematic = true;
      auto* body = chaser->AddComponent<CapsuleCollider>();
      body->radius = 0.4f;
      body->height = 1.8f;
      body->center = {0, 0.9f, 0};
      auto* sight = chaser->AddComponent<SphereCollider>();
      sight->radius = 4.0f;
      sight->isTrigger = true;
      chasers.push_back(&chaser->transform());
      homes.push_back(home);
    }
    for (float x : {-2.0f, 2.0f}) {
      GameObject* root = Object(scene, "Ragdoll", {x, 0.2f, 70});
      HumanoidBones b = testing_support::BuildReferenceSkeleton(scene, root->transform());
      Ragdoll doll = BuildRagdoll(HumanoidRagdollParts(b, 11.0f));
      for (Rigidbody* part : doll.bodies) {
        // Drag and the spin limit are ours; without them both sides follow the same motion.
        part->angularDrag = 0.0f;
        part->maxAngularVelocity = 1e9f;
      }
      ragdollBodies.insert(ragdollBodies.end(), doll.bodies.begin(), doll.bodies.end());
    }
  }

  /// Where chaser `i` walks at step `step`: a circle of 2 units around its home, 1 rad/s.
  Vec3 ChaserAt(int i, long step) const {
    const float a = 0.02f * static_cast<float>(step) + 0.7f * static_cast<float>(i);
    return homes[static_cast<std::size_t>(i)] + Vec3(2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a));
  }

  void StepOurs() {
    ++steps;
    for (int i = 0; i < kChasers; ++i) chasers[static_cast<std::size_t>(i)]->localPosition = ChaserAt(i, steps);
    if (steps % kKickEvery == 0) {
      for (Rigidbody* part : ragdollBodies) part->AddForce({0, kKickUp, kKickForward}, ForceMode::VelocityChange);
    }
    physics().PhysicsStep(kStep);
    for (Rigidbody* part : ragdollBodies) {
      const Vec3 p = part->transform().Position();
      benchmark::DoNotOptimize(Raycast(scene(), Ray{p + Vec3(0, 10, 0), {0, -1, 0}},
                                       std::numeric_limits<float>::infinity(), 1u << kTileLayer));
    }
  }
};

/// The closest static object along a ray: the tiles (and the ground under them), as the game's
/// tile mask asks for.
struct StaticOnly final : btCollisionWorld::ClosestRayResultCallback {
  StaticOnly(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticObject();
  }
};

/// The same Bullet world driven by hand, the way a game without our layer would.
struct BareWorld {
  GameWorld game;  // builds the objects; from here on only Bullet is touched
  btDiscreteDynamicsWorld* world = nullptr;
  std::vector<btRigidBody*> chaserBodies;
  std::vector<btCollisionObject*> chaserSights;
  const btVector3 bodyOffset{0.0f, 0.9f, 0.0f};  // the capsule's centre above the chaser's feet
  std::vector<btRigidBody*> dynamic;
  std::vector<btTransform> readBack;

  BareWorld() {
    PhysicsWorld& physics = game.physics();
    world = &physics.BulletWorld();
    for (Transform* chaser : game.chasers) {
      btRigidBody* body = physics.BulletBodyOf(*chaser->gameObject().GetComponent<Rigidbody>());
      chaserBodies.push_back(body);
      chaserSights.push_back(physics.BulletObjectOf(*chaser->gameObject().GetComponent<SphereCollider>()));
    }
    for (Rigidbody* part : game.ragdollBodies) dynamic.push_back(physics.BulletBodyOf(*part));
    readBack.resize(dynamic.size());
  }

  void StepBullet() {
    const long step = ++game.steps;
    for (int i = 0; i < kChasers; ++i) {
      const Vec3 at = game.ChaserAt(i, step);
      const btVector3 feet(at.x, at.y, at.z);
      chaserBodies[static_cast<std::size_t>(i)]->getWorldTransform().setOrigin(feet + bodyOffset);
      chaserSights[static_cast<std::size_t>(i)]->getWorldTransform().setOrigin(feet);
    }
    if (step % kKickEvery == 0) {
      for (btRigidBody* part : dynamic) {
        part->setLinearVelocity(part->getLinearVelocity() + btVector3(0, kKickUp, kKickForward));
        part->activate(true);
      }
    }
    world->stepSimulation(kStep, 1, kStep);
    for (std::size_t i = 0; i < dynamic.size(); ++i) readBack[i] = dynamic[i]->getWorldTransform();
    for (std::size_t i = 0; i < dynamic.size(); ++i) {
      const btVector3 from = readBack[i].getOrigin() + btVector3(0, 10, 0);
      const btVector3 to = from - btVector3(0, 1000, 0);
      StaticOnly ray(from, to);
      world->rayTest(from, to, ray);
      benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }
  }
};

// Whole steps only, so both sides do the same Bullet work and the difference is our layer.
void BM_PhysicsStepOurs(benchmark::State& state) {
  GameWorld world;
  for (auto _ : state) world.StepOurs();
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

// As the game runs it: landings cut a few steps into substeps (counted per step on average).
void BM_PhysicsStepOursWithSubsteps(benchmark::State& state) {
  GameWorld world(8);
  double substeps = 0.0;
  for (auto _ : state) {
    world.StepOurs();
    substeps += world.physics().LastSubsteps();
  }
  state.counters["substeps"] = benchmark::Counter(substeps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepOursWithSubsteps)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

void BM_PhysicsStepBullet(benchmark::State& state) {
  BareWorld world;
  for (auto _ : state) world.StepBullet();
}
BENCHMARK(BM_PhysicsStepBullet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

/// Shows the usual table and keeps each benchmark's best time per step over its repetitions
/// (the least disturbed by whatever else the machine is doing).
class Recorder final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const double us = run.GetAdjustedRealTime();
      const auto known = microseconds.find(name);
      microseconds[name] = known == microseconds.end() ? us : std::min(known->second, us);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

/// Both sides must do the same Bullet work for the ratio to mean our layer's cost: stepped alike,
/// they end with bit-identical bodies.
bool SidesAgree() {
  GameWorld ours;
  BareWorld bare;
  for (int i = 0; i < 300; ++i) {
    ours.StepOurs();
    bare.StepBullet();
  }
  for (std::size_t i = 0; i < ours.ragdollBodies.size(); ++i) {
    const btTransform& a = ours.physics().BulletBodyOf(*ours.ragdollBodies[i])->getWorldTransform();
    const btTransform& b = bare.dynamic[i]->getWorldTransform();
    if (!(a == b)) return false;
  }
  return true;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!SidesAgree()) std::printf("warning: the two sides moved apart; the ratio compares unequal work\n");
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const auto ours = recorder.microseconds.find("BM_PhysicsStepOurs");
  const auto bullet = recorder.microseconds.find("BM_PhysicsStepBullet");
  if (ours == recorder.microseconds.end() || bullet == recorder.microseconds.end()) return 0;
  std::printf("physics step: ours %.1f us, bullet %.1f us, ratio %.2f\n", ours->second, bullet->second,
              ours->second / bullet->second);
  return 0;
}
