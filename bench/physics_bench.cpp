// The cost of one physics step in two worlds like the game's, each on the game's layer plan:
// - "full": the game at its fullest: two ragdolls of 11 bodies over a row of 70 static tiles,
//   25 chasers each with a kinematic body and a trigger sight sphere (radius 12) walking their
//   circles, the near ones' spheres holding the ragdolls, and one downward ray per ragdoll body
//   per step against the tiles;
// - "flight": the boss's flight: one boss-sized ragdoll (twice the size, 40 kg) hit on the
//   pelvis and flying over the same 70 tiles, with one downward ray per body per step.
// "ours" runs a world through PhysicsWorld and the components; "bullet" takes the very same
// Bullet objects into a world of Bullet's own default parts and drives it by hand (poses set,
// one Bullet step, dynamic poses read back, the rays). The ragdolls are thrown again from one
// fixed pose every cycle, turned through eight directions, so a run of any length measures the
// same motion; one benchmark iteration is one whole cycle and the figures are medians per step.
// The last lines compare the two sides and, when Godot 3 is installed, the same full world in
// it (godot3_peer/: its script reads the world this program writes, and its figure is a frame
// less an empty frame, the scope timed here; ENDZONE_PEER_DIR names another script folder).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The game's layers (content/level.json, "layers"). The ragdolls stand for both the runner (the
// sight spheres see them) and the boss (the tiles meet them); the sight spheres get a layer of
// their own, which the level does not name yet.
constexpr int kGroundLayer = 8;   // Ground
constexpr int kRagdollLayer = 9;  // PlayerChar
constexpr int kChaserLayer = 10;  // AiChar
constexpr int kTileLayer = 12;    // Tiles
constexpr int kSightLayer = 13;
constexpr float kSightRadius = 12.0f;  // the level's sight radius
constexpr float kRayLength = 1000.0f;

constexpr int kChasers = 25;
// Five rows of five chasers, the first column 4 units beside the ragdolls' line and the rows
// spanning the ragdolls' place: the near ones' sight spheres hold the ragdolls, as a chase's do
// the runner, and no chaser's circle reaches a ragdoll.
constexpr float kChaserColumnX = 6.0f;
constexpr float kChaserRowZ = 54.0f;
constexpr int kLandingSteps = 60;
// Farther apart after the first steps from one start (metres), and the two sides do unequal work.
constexpr double kStartApartLimit = 1e-6;
constexpr double kContactRatioLimit = 0.1;  // farther from 1, and one side's landings touch more
constexpr int kComparedCycles = 32;  // four rounds of the eight throws  // the ragdolls land before anything is measured
constexpr int kTiles = 70;

/// The layer plan: every pair off but the ragdolls against the ground, the chasers' bodies, the
/// tiles and the sight spheres (so no sight sphere meets the ground, a tile or another chaser).
void ApplyLayerPlan(PhysicsWorld& physics) {
  for (int a = 0; a < LayerMatrix::kLayers; ++a) {
    for (int b = a; b < LayerMatrix::kLayers; ++b) physics.SetLayersCollide(a, b, false);
  }
  for (int other : {kGroundLayer, kChaserLayer, kTileLayer, kSightLayer}) physics.SetLayersCollide(kRagdollLayer, other, true);
}

enum class WorldKind { Full, Flight };

/// How the ragdolls of a world are thrown, once a cycle, from their fixed pose.
struct Throw {
  int cycle;              // steps from one throw to the next
  Vec3 velocity;          // given to every body at once (no joint strains)...
  Vec3 pelvisImpulse;     // ...or pushed into the pelvis alone, newton seconds
};

// Full: the whole ragdoll straight up and a little forward. Flight: the boss's hit (564 N s
// along (0, 0.65, 1)): about 2 s in the air and 26 units forward, then a second on the tiles.
const Throw kFullThrow{100, {0.0f, 5.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
const Throw kFlightThrow{150, {0.0f, 0.0f, 0.0f}, {0.0f, 564.0f * 0.65f, 564.0f}};

/// A world like the game's, built with the engine's components.
struct GameWorld {
  WorldKind kind;
  Throw thrown;
  Runtime runtime;
  std::vector<Transform*> chasers;
  std::vector<Vec3> homes;
  std::vector<Rigidbody*> ragdollBodies;
  std::vector<Rigidbody*> pelvises;
  std::vector<BoxCollider*> tiles;
  BoxCollider* ground = nullptr;
  // The fixed pose the ragdolls are thrown from: the bones' local poses (ours) and the bodies'
  // Bullet poses they give (for the bare side).
  std::vector<std::pair<Vec3, Quat>> restLocals;
  std::vector<btTransform> restBullet;
  long steps = 0;

  /// Without `land`, the ragdolls stand where they were built and the world has not stepped.
  explicit GameWorld(WorldKind worldKind, int maxSubsteps = 1, bool land = true)
      : kind(worldKind), thrown(worldKind == WorldKind::Full ? kFullThrow : kFlightThrow) {
    runtime.scenes.Register(0, "Bench", [this](Scene& scene) { Build(scene); });
    runtime.scenes.LoadSceneNow(0);
    physics().SetMaxSubsteps(maxSubsteps);
    ApplyLayerPlan(physics());
    for (Rigidbody* part : ragdollBodies) {
      restLocals.emplace_back(part->transform().localPosition, part->transform().localRotation);
      restBullet.push_back(physics().BulletBodyOf(*part)->getWorldTransform());
    }
    if (land) {
      for (int i = 0; i < kLandingSteps; ++i) StepOurs();
    }
  }

  Scene& scene() { return runtime.ActiveScene(); }
  PhysicsWorld& physics() { return scene().GetSystem<PhysicsWorld>(); }

  GameObject* Object(Scene& scene, const std::string& name, Vec3 position, int layer, Transform* parent = nullptr) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().localPosition = position;
    object->layer = layer;
    return object;
  }

  void Build(Scene& scene) {
    ground = Object(scene, "Ground", {0, -0.5f, 60}, kGroundLayer)->AddComponent<BoxCollider>();
    ground->size = {60, 1, 300};
    for (int i = 0; i < kTiles; ++i) {
      GameObject* tile = Object(scene, "PostLevel_" + std::to_string(i + 1), {0, 0.05f, 60.0f + 2.0f * i}, kTileLayer);
      tiles.push_back(tile->AddComponent<BoxCollider>());
      tiles.back()->size = {8, 0.1f, 2};
    }
    if (kind == WorldKind::Full) {
      for (int i = 0; i < kChasers; ++i) {
        const Vec3 home{kChaserColumnX + 4.0f * (i % 5), 0.0f, kChaserRowZ + 8.0f * (i / 5)};
        GameObject* chaser = Object(scene, "Chaser" + std::to_string(i), home, kChaserLayer);
        chaser->AddComponent<Rigidbody>()->isKinematic = true;
        auto* body = chaser->AddComponent<CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 1.8f;
        body->center = {0, 0.9f, 0};
        auto* sight = Object(scene, "Sight", {0, 0, 0}, kSightLayer, &chaser->transform())->AddComponent<SphereCollider>();
        sight->radius = kSightRadius;
        sight->isTrigger = true;
        chasers.push_back(&chaser->transform());
        homes.push_back(home);
      }
      AddRagdoll(scene, {-2.0f, 0.2f, 70.0f}, 1.0f, 11.0f);
      AddRagdoll(scene, {2.0f, 0.2f, 70.0f}, 1.0f, 11.0f);
    } else {
      AddRagdoll(scene, {0.0f, 0.2f, 54.0f}, 2.0f, 40.0f);  // the boss, a few units before the tiles
    }
  }

  void AddRagdoll(Scene& scene, Vec3 at, float size, float mass) {
    GameObject* root = Object(scene, "Ragdoll", at, kRagdollLayer);
    HumanoidBones b = testing_support::BuildReferenceSkeleton(scene, root->transform(), size, kRagdollLayer);
    Ragdoll doll = BuildRagdoll(HumanoidRagdollParts(b, mass));
    for (Rigidbody* part : doll.bodies) {
      // Drag and the spin limit are ours; without them both sides follow the same motion.
      part->angularDrag = 0.0f;
      part->maxAngularVelocity = 1e9f;
    }
    pelvises.push_back(doll.bodies.front());
    ragdollBodies.insert(ragdollBodies.end(), doll.bodies.begin(), doll.bodies.end());
  }

  bool ThrowsAt(long step) const { return step % thrown.cycle == 0; }

  /// The throw at `step`, turned about the vertical by a few degrees that change from cycle to
  /// cycle (eight directions in turn): a landing is chaotic, and one throw repeated would keep
  /// each side on the one way its first landing happened to go; eight of them average out.
  static constexpr int kDirections = 8;
  static constexpr float kTurnPerCycle = 0.08f;  // radians
  Throw ThrowAt(long step) const {
    const long cycle = step / thrown.cycle;
    const float turn = kTurnPerCycle * (static_cast<float>(cycle % kDirections) - 0.5f * (kDirections - 1));
    const Quat about = glm::angleAxis(turn, Vec3(0, 1, 0));
    return {thrown.cycle, about * thrown.velocity, about * thrown.pelvisImpulse};
  }

  /// Where chaser `i` walks at step `step`: a circle of 2 units around its home, 1 rad/s.
  Vec3 ChaserAt(int i, long step) const {
    const float a = 0.02f * static_cast<float>(step) + 0.7f * static_cast<float>(i);
    return homes[static_cast<std::size_t>(i)] + Vec3(2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a));
  }

  void ThrowOurs() {
    const Throw now = ThrowAt(steps);
    for (std::size_t i = 0; i < ragdollBodies.size(); ++i) {
      Transform& bone = ragdollBodies[i]->transform();
      bone.localPosition = restLocals[i].first;
      bone.localRotation = restLocals[i].second;
      ragdollBodies[i]->SetVelocity(now.velocity);
      ragdollBodies[i]->SetAngularVelocity({0, 0, 0});
    }
    if (now.pelvisImpulse != Vec3(0.0f)) {
      for (Rigidbody* pelvis : pelvises) pelvis->AddForce(now.pelvisImpulse, ForceMode::Impulse);
    }
  }

  void StepOurs() {
    ++steps;
    for (int i = 0; i < static_cast<int>(chasers.size()); ++i) chasers[static_cast<std::size_t>(i)]->localPosition = ChaserAt(i, steps);
    if (ThrowsAt(steps)) ThrowOurs();
    physics().PhysicsStep(kStep);
    for (Rigidbody* part : ragdollBodies) {
      const Vec3 p = part->transform().Position();
      benchmark::DoNotOptimize(Raycast(scene(), Ray{p + Vec3(0, 10, 0), {0, -1, 0}}, kRayLength, 1u << kTileLayer));
    }
  }
};

/// The same objects in a Bullet world made of Bullet's own default parts, driven by hand the way
/// a game without our layer would: one dynamic-tree broadphase for everything, the default
/// dispatcher and solver, the layer plan as Bullet's collision groups and masks, rays filtered by
/// group through the whole world. One setting is not Bullet's default, as a careful user would
/// set it: resting static objects keep their bounds instead of having all 70 tiles' worked out
/// again every step.
struct BareWorld {
  GameWorld game;  // builds the objects and hands them over; from here on only Bullet is touched
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<btCollisionObject*> objects;
  std::vector<btTypedConstraint*> joints;
  std::vector<btRigidBody*> chaserBodies;
  std::vector<btCollisionObject*> chaserSights;
  const btVector3 bodyOffset{0.0f, 0.9f, 0.0f};  // the capsule's centre above the chaser's feet
  std::vector<btRigidBody*> dynamic;
  std::vector<btRigidBody*> pelvises;
  std::vector<btTransform> readBack;

  /// Without `land`, it starts where the ragdolls were built, not stepped.
  explicit BareWorld(WorldKind kind, bool land = true) : game(kind, 1, false) {
    PhysicsWorld& physics = game.physics();
    std::map<const btCollisionObject*, int> layerOf;
    for (Transform* chaser : game.chasers) {
      btRigidBody* body = physics.BulletBodyOf(*chaser->gameObject().GetComponent<Rigidbody>());
      btCollisionObject* sight = physics.BulletObjectOf(*chaser->GetChild(0)->gameObject().GetComponent<SphereCollider>());
      chaserBodies.push_back(body);
      chaserSights.push_back(sight);
      layerOf[body] = kChaserLayer;
      layerOf[sight] = kSightLayer;
    }
    for (Rigidbody* part : game.ragdollBodies) {
      dynamic.push_back(physics.BulletBodyOf(*part));
      layerOf[dynamic.back()] = kRagdollLayer;
    }
    for (Rigidbody* pelvis : game.pelvises) pelvises.push_back(physics.BulletBodyOf(*pelvis));
    for (BoxCollider* tile : game.tiles) layerOf[physics.BulletObjectOf(*tile)] = kTileLayer;
    layerOf[physics.BulletObjectOf(*game.ground)] = kGroundLayer;
    readBack.resize(dynamic.size());

    // Out of our world (joints first: they hold on to the bodies), into this one in the same
    // order, each on its layer's group with the layers it meets as its mask.
    btDiscreteDynamicsWorld& ours = physics.BulletWorld();
    world.setGravity(ours.getGravity());
    world.setForceUpdateAllAabbs(false);
    std::vector<bool> linkedApart;
    while (ours.getNumConstraints() > 0) {
      btTypedConstraint* joint = ours.getConstraint(0);
      linkedApart.push_back(!joint->getRigidBodyA().checkCollideWithOverride(&joint->getRigidBodyB()));
      joints.push_back(joint);
      ours.removeConstraint(joint);
    }
    const btCollisionObjectArray& held = ours.getCollisionObjectArray();
    objects.assign(&held[0], &held[0] + held.size());
    for (btCollisionObject* object : objects) {
      if (auto* body = btRigidBody::upcast(object)) ours.removeRigidBody(body);
      else ours.removeCollisionObject(object);
    }
    for (btCollisionObject* object : objects) {
      const int layer = layerOf.at(object);
      int mask = 0;
      for (int other = 0; other < LayerMatrix::kLayers; ++other) {
        if (physics.LayersCollide(layer, other)) mask |= 1 << other;
      }
      if (auto* body = btRigidBody::upcast(object)) world.addRigidBody(body, 1 << layer, mask);
      else world.addCollisionObject(object, 1 << layer, mask);
    }
    for (std::size_t i = 0; i < joints.size(); ++i) world.addConstraint(joints[i], linkedApart[i]);
    if (land) {
      for (int i = 0; i < kLandingSteps; ++i) StepBullet();
    }
  }

  ~BareWorld() {
    // Handed back empty: our world's teardown must find none of its objects in this broadphase.
    for (btTypedConstraint* joint : joints) world.removeConstraint(joint);
    for (btCollisionObject* object : objects) {
      if (auto* body = btRigidBody::upcast(object)) world.removeRigidBody(body);
      else world.removeCollisionObject(object);
    }
  }

  void ThrowBullet() {
    const Throw thrown = game.ThrowAt(game.steps);
    for (std::size_t i = 0; i < dynamic.size(); ++i) {
      btRigidBody& part = *dynamic[i];
      part.setWorldTransform(game.restBullet[i]);
      part.setInterpolationWorldTransform(game.restBullet[i]);
      part.setLinearVelocity(btVector3(thrown.velocity.x, thrown.velocity.y, thrown.velocity.z));
      part.setAngularVelocity(btVector3(0, 0, 0));
      part.activate(true);
    }
    if (thrown.pelvisImpulse != Vec3(0.0f)) {
      const Vec3 j = thrown.pelvisImpulse;
      for (btRigidBody* pelvis : pelvises) pelvis->applyCentralImpulse(btVector3(j.x, j.y, j.z));
    }
  }

  void StepBullet() {
    const long step = ++game.steps;
    for (std::size_t i = 0; i < chaserBodies.size(); ++i) {
      const Vec3 at = game.ChaserAt(static_cast<int>(i), step);
      const btVector3 feet(at.x, at.y, at.z);
      chaserBodies[i]->getWorldTransform().setOrigin(feet + bodyOffset);
      chaserSights[i]->getWorldTransform().setOrigin(feet);
    }
    if (game.ThrowsAt(step)) ThrowBullet();
    world.stepSimulation(kStep, 1, kStep);
    for (std::size_t i = 0; i < dynamic.size(); ++i) readBack[i] = dynamic[i]->getWorldTransform();
    for (std::size_t i = 0; i < dynamic.size(); ++i) {
      const btVector3 from = readBack[i].getOrigin() + btVector3(0, 10, 0);
      const btVector3 to = from - btVector3(0, kRayLength, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      ray.m_collisionFilterGroup = -1;
      ray.m_collisionFilterMask = 1 << kTileLayer;
      world.rayTest(from, to, ray);
      benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }
  }
};

// Whole steps only, so both sides do the same Bullet work and the difference is our layer. One
// iteration is one throw cycle; "steps" lets the recorder report the time per step.
template <WorldKind kKind>
void BM_Ours(benchmark::State& state) {
  GameWorld world(kKind);
  for (auto _ : state) {
    for (int i = 0; i < world.thrown.cycle; ++i) world.StepOurs();
  }
  state.counters["steps"] = world.thrown.cycle;
}

template <WorldKind kKind>
void BM_Bullet(benchmark::State& state) {
  BareWorld world(kKind);
  for (auto _ : state) {
    for (int i = 0; i < world.game.thrown.cycle; ++i) world.StepBullet();
  }
  state.counters["steps"] = world.game.thrown.cycle;
}

BENCHMARK_TEMPLATE(BM_Ours, WorldKind::Full)->Name("BM_FullOurs")->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK_TEMPLATE(BM_Bullet, WorldKind::Full)->Name("BM_FullBullet")->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK_TEMPLATE(BM_Ours, WorldKind::Flight)->Name("BM_FlightOurs")->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK_TEMPLATE(BM_Bullet, WorldKind::Flight)->Name("BM_FlightBullet")->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);

// As the game runs them: hard landings and the boss's hit cut a few steps into substeps
// (counted per step on average). Not compared with Bullet: the bare side takes whole steps.
template <WorldKind kKind>
void BM_OursWithSubsteps(benchmark::State& state) {
  GameWorld world(kKind, 8);
  double substeps = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < world.thrown.cycle; ++i) {
      world.StepOurs();
      substeps += world.physics().LastSubsteps();
    }
  }
  state.counters["steps"] = world.thrown.cycle;
  state.counters["substeps"] = benchmark::Counter(substeps / world.thrown.cycle, benchmark::Counter::kAvgIterations);
}
BENCHMARK_TEMPLATE(BM_OursWithSubsteps, WorldKind::Full)->Name("BM_FullOursWithSubsteps")
    ->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK_TEMPLATE(BM_OursWithSubsteps, WorldKind::Flight)->Name("BM_FlightOursWithSubsteps")
    ->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3);

/// Shows the usual table and keeps each benchmark's time per step over its repetitions, for the
/// median (as the peer's figure is one).
class Recorder final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> microsecondsPerStep;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto steps = run.counters.find("steps");
      if (steps == run.counters.end() || steps->second.value <= 0.0) continue;
      microsecondsPerStep[run.run_name.function_name].push_back(run.GetAdjustedRealTime() / steps->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::optional<double> Get(const std::string& name) const {
    const auto found = microsecondsPerStep.find(name);
    if (found == microsecondsPerStep.end() || found->second.empty()) return std::nullopt;
    return Median(found->second);
  }
};

/// Contact points in a world's manifolds now (trigger overlaps included).
int ContactPoints(btDiscreteDynamicsWorld& world) {
  btDispatcher& dispatcher = *world.getDispatcher();
  int points = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
  return points;
}

/// Whether both sides do the same work, for the ratio to mean our layer's cost. The two
/// broadphases hand Bullet the same pairs in other orders, so the solver rounds differently, and
/// a ragdoll collapsing is chaotic: some steps into a landing the two sides go their own ways
/// (each then repeats its own way every cycle). So: from the very same start (built, not landed)
/// the bodies must stay together until they touch down (the solver orders contacts by the
/// broadphase's pairs, and sequential impulses a few iterations deep differ by millimetres with
/// the order); and over many cycles the contact points each side meets are shown, to say how
/// far their work differs.
struct SideCheck {
  double startApart = 0.0;    // metres, farthest body after kStartSteps steps
  double contactRatio = 0.0;  // the bare side's contact points over ours
};

SideCheck CompareSides(WorldKind kind) {
  constexpr int kStartSteps = 8;  // the ragdolls touch down at the ninth
  SideCheck check;
  {
    GameWorld ours(kind, 1, false);
    BareWorld bare(kind, false);
    for (int i = 0; i < kStartSteps; ++i) {
      ours.StepOurs();
      bare.StepBullet();
    }
    for (std::size_t b = 0; b < ours.ragdollBodies.size(); ++b) {
      const btVector3 a = ours.physics().BulletBodyOf(*ours.ragdollBodies[b])->getWorldTransform().getOrigin();
      check.startApart = std::max(check.startApart, static_cast<double>(a.distance(bare.dynamic[b]->getWorldTransform().getOrigin())));
    }
  }
  GameWorld ours(kind);
  BareWorld bare(kind);
  long oursPoints = 0;
  long barePoints = 0;
  for (int i = 0; i < kComparedCycles * ours.thrown.cycle; ++i) {
    ours.StepOurs();
    bare.StepBullet();
    oursPoints += ContactPoints(ours.physics().BulletWorld());
    barePoints += ContactPoints(bare.world);
  }
  check.contactRatio = oursPoints > 0 ? static_cast<double>(barePoints) / static_cast<double>(oursPoints) : 0.0;
  return check;
}

/// The ragdolls stay over the ground however long the run: after many cycles every body is still
/// within the ground's bounds and above its surface.
bool RagdollsStayOn(WorldKind kind) {
  GameWorld world(kind);
  for (int i = 0; i < 20 * world.thrown.cycle; ++i) world.StepOurs();
  for (Rigidbody* part : world.ragdollBodies) {
    const Vec3 p = part->transform().Position();
    if (!(std::abs(p.x) < 30.0f && p.z > -90.0f && p.z < 210.0f && p.y > -0.5f)) return false;
  }
  return true;
}

/// Writes the full world as built (before it lands) for the peer's script: the throw, the
/// statics' friction, the chasers' homes, each ragdoll body (its Bullet pose, mass, friction and
/// capsules, each placed as the peer's capsules lie, along their z) and each joint (its frame in
/// the world and its limits). Numbers in text, one thing a line.
bool WritePeerWorld(const std::string& path) {
  GameWorld world(WorldKind::Full, 1, false);
  PhysicsWorld& physics = world.physics();
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  auto pose = [out](const btTransform& t) {
    const btVector3 p = t.getOrigin();
    const btQuaternion q = t.getRotation();
    std::fprintf(out, " %.9g %.9g %.9g %.9g %.9g %.9g %.9g", p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.w());
  };
  const Throw& thrown = world.thrown;
  std::fprintf(out, "throw %d %.9g %.9g %.9g %d %.9g\n", thrown.cycle, thrown.velocity.x, thrown.velocity.y,
               thrown.velocity.z, GameWorld::kDirections, GameWorld::kTurnPerCycle);
  std::fprintf(out, "statics %.9g %.9g\n", physics.BulletObjectOf(*world.ground)->getFriction(),
               physics.BulletObjectOf(*world.tiles.front())->getFriction());
  for (const Vec3& home : world.homes) std::fprintf(out, "chaser %.9g %.9g %.9g\n", home.x, home.y, home.z);
  std::map<const btRigidBody*, int> indexOf;
  for (Rigidbody* part : world.ragdollBodies) {
    btRigidBody& body = *physics.BulletBodyOf(*part);
    indexOf[&body] = static_cast<int>(indexOf.size());
    std::fprintf(out, "body");
    pose(body.getWorldTransform());
    std::fprintf(out, " %.9g %.9g\n", 1.0f / body.getInvMass(), body.getFriction());
    auto capsule = [&](const btCollisionShape* shape, const btTransform& inBody) {
      if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return;
      const auto& c = *static_cast<const btCapsuleShape*>(shape);
      // Our capsules lie along their up axis, the peer's along z.
      const btQuaternion zToUp = c.getUpAxis() == 0 ? btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)
                                 : c.getUpAxis() == 1 ? btQuaternion(btVector3(1, 0, 0), -SIMD_HALF_PI)
                                                      : btQuaternion::getIdentity();
      std::fprintf(out, "capsule %.9g %.9g", c.getRadius(), 2.0f * c.getHalfHeight());
      pose(inBody * btTransform(zToUp));
      std::fprintf(out, "\n");
    };
    const btCollisionShape* shape = body.getCollisionShape();
    if (shape->isCompound()) {
      const auto& compound = *static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) capsule(compound.getChildShape(i), compound.getChildTransform(i));
    } else {
      capsule(shape, btTransform::getIdentity());
    }
  }
  btDiscreteDynamicsWorld& bullet = physics.BulletWorld();
  for (int i = 0; i < bullet.getNumConstraints(); ++i) {
    btTypedConstraint& joint = *bullet.getConstraint(i);
    const int a = indexOf.at(&joint.getRigidBodyA());
    const int b = indexOf.at(&joint.getRigidBodyB());
    if (joint.getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
      const auto& cone = static_cast<const btConeTwistConstraint&>(joint);
      std::fprintf(out, "cone %d %d", a, b);
      pose(joint.getRigidBodyA().getWorldTransform() * cone.getAFrame());
      std::fprintf(out, " %.9g %.9g %.9g\n", cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan());
    } else if (joint.getConstraintType() == HINGE_CONSTRAINT_TYPE) {
      const auto& hinge = static_cast<const btHingeConstraint&>(joint);
      std::fprintf(out, "hinge %d %d", a, b);
      pose(joint.getRigidBodyA().getWorldTransform() * hinge.getAFrame());
      std::fprintf(out, " %.9g %.9g\n", hinge.getLowerLimit(), hinge.getUpperLimit());
    }
  }
  return std::fclose(out) == 0;
}

/// Where the peer's script lives: ENDZONE_PEER_DIR, else bench/godot3_peer beside the build
/// folder this program was built in.
std::string PeerDirectory() {
  const char* dirEnv = std::getenv("ENDZONE_PEER_DIR");
  if (dirEnv && *dirEnv) return dirEnv;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path("build") : exe.parent_path()).parent_path().string() + "/bench/godot3_peer";
}

/// The peer engine's figure for the full world: its script's median cost of a frame over that of
/// an empty frame, run as a child process on the world written for it; empty when Godot 3 is not
/// installed or the script gives no number.
std::optional<double> PeerMicroseconds(std::string& why) {
  const std::string dir = PeerDirectory();
  if (std::system("command -v godot3-server >/dev/null 2>&1") != 0) {
    why = "not installed";
    return std::nullopt;
  }
  const std::string worldFile = (std::filesystem::temp_directory_path() / ("endzone-peer-world-" + std::to_string(getpid()) + ".txt")).string();
  if (!WritePeerWorld(worldFile)) {
    why = "its world could not be written (" + worldFile + ")";
    return std::nullopt;
  }
  const std::string command = "PEER_WORLD='" + worldFile + "' bash '" + dir + "/run.sh' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    why = "could not be started";
    std::error_code ignored;
    std::filesystem::remove(worldFile, ignored);
    return std::nullopt;
  }
  char line[256] = {};
  std::optional<double> us;
  while (std::fgets(line, sizeof line, pipe)) {
    char* end = nullptr;
    const double value = std::strtod(line, &end);
    if (end != line && value > 0.0) us = value;
  }
  pclose(pipe);
  std::error_code ignored;
  std::filesystem::remove(worldFile, ignored);
  if (!us) why = "gave no figure (" + dir + "/run.sh)";
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the benchmarks interleaved at random, so a busy spell of the machine falls on
  // both sides of a ratio alike (unless the command line says otherwise).
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) { return std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0; })) {
    args.insert(args.begin() + 1, interleave.data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  for (WorldKind kind : {WorldKind::Full, WorldKind::Flight}) {
    const char* name = kind == WorldKind::Full ? "full" : "flight";
    const SideCheck sides = CompareSides(kind);
    std::printf("%s world: from one start the sides' bodies are %.2g m apart after eight steps%s; bare/ours contact points "
                "over %d cycles %.2f\n", name, sides.startApart,
                sides.startApart < kStartApartLimit ? "" : " (warning: the sides do unequal work; the ratio means little)",
                kComparedCycles, sides.contactRatio);
    if (std::abs(sides.contactRatio - 1.0) > kContactRatioLimit) std::printf("warning: %s world: the sides meet unequal contacts\n", name);
    if (!RagdollsStayOn(kind)) std::printf("warning: %s world: a ragdoll left the ground\n", name);
  }
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  std::string why;
  const std::optional<double> peer = PeerMicroseconds(why);
  std::printf("\nmicroseconds per physics step (medians; goals: ours <= 1.05x bullet, ours <= 0.5x peer)\n");
  auto figure = [](std::optional<double> us) {
    char text[32] = "not run";
    if (us) std::snprintf(text, sizeof text, "%.1f us", *us);
    return std::string(text);
  };
  for (const std::string world : {"Full", "Flight"}) {
    const std::optional<double> ours = recorder.Get("BM_" + world + "Ours");
    const std::optional<double> bullet = recorder.Get("BM_" + world + "Bullet");
    std::printf("%-6s world: ours %s, bullet %s", world.c_str(), figure(ours).c_str(), figure(bullet).c_str());
    if (ours && bullet) std::printf(", ours/bullet %.2f", *ours / *bullet);
    if (world == "Full") {
      if (!peer) std::printf(", peer: %s\n", why.c_str());
      else {
        std::printf(", peer %.1f us", *peer);
        if (ours) std::printf(", ours/peer %.2f", *ours / *peer);
        std::printf("\n");
      }
    } else {
      std::printf(", peer: no such world in the peer's script\n");
    }
  }
  return 0;
}
