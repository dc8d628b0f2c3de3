/*
 * Drives the boss with routines that advance frame by frame: a walk into line, then either the
 * knock-back or the tackle. AddHitForce turns him into a ragdoll and starts two routines that
 * share inAir: one reveals tiles while it is true, the other waits for rest, clears it and picks
 * the result tile. The reveal, the rest test and the tile choice all read bodyParts, which Awake
 * fills. The flight also raises the time scale, which goes back to 1 at rest.
 */
#include "game/finalhit/AiBoss.h"

#include <algorithm>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Raycast.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "game/ai/BodyPartCollision.h"
#include "game/audio/AudioManager.h"
#include "game/arena/PostLevelBlink.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/core/PhaseSwitcher.h"
#include "game/finalhit/BallScaler.h"
#include "game/player/PlayerControls.h"

namespace {

constexpr const char* kClothTag = "Cloth";
const engine::Vec3 kUp{0.0f, 1.0f, 0.0f};

/// `v` with length 1, or zero for a zero vector.
engine::Vec3 Direction(engine::Vec3 v) {
  // Dividing a zero vector by its length would give NaN and spoil any position or rotation built
  // from it.
  const float length = glm::length(v);
  return length > 0.0f ? v / length : engine::Vec3(0.0f);
}

}  // namespace

void AiBoss::Awake() {
  Time().SetTimeScale(1.0f);
  Singleton::Awake();
  rigidChildren.clear();
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) rigidChildren.emplace_back(body);
  _animator = GetComponentInChildren<engine::Animator>(true);
  // Needs rigidChildren and _animator filled above; run earlier, it would find nothing to freeze.
  RestrictRagdoll(false);
  hitForceDir = {0.0f, 0.65f, 1.0f};
  bodyParts.clear();
  for (const engine::Ref<engine::Rigidbody>& body : rigidChildren) {
    // Clothing is left out so that pieces flying off on their own neither delay the rest test nor
    // reveal or choose tiles.
    if (body && !body->gameObject().CompareTag(kClothTag)) bodyParts.push_back(body);
  }
}

void AiBoss::RestrictRagdoll(bool active) {
  // Animator and physics take turns: with both active, each would overwrite the other's pose of
  // the bones.
  if (_animator) _animator->SetEnabled(!active);
  for (const engine::Ref<engine::Rigidbody>& body : rigidChildren) {
    if (body) body->SetKinematic(!active);
  }
}

void AiBoss::AssignFinalPoint(engine::Vec3 _finalPoint) { finalPoint = _finalPoint; }

void AiBoss::MoveBoss() {
  const engine::Vec3 position = transform().Position();
  // Keeping his own y and z makes the walk purely sideways, whatever the height or depth of
  // finalPoint.
  StartRoutine(Move({finalPoint.x, position.y, position.z}));
}

engine::Routine AiBoss::Move(engine::Vec3 targetPos) {
  const engine::Vec3 toTarget = targetPos - transform().Position();
  const engine::Vec3 heading = Direction(toTarget);
  const float distance = glm::length(toTarget);
  // Already on the spot there is no heading to look along, so the turn is skipped; the loop then
  // runs with a zero heading and does not move him.
  if (distance > 0.0f) transform().SetRotation(engine::LookRotation(heading, kUp));
  if (_animator) _animator->SetBool("CanSeePlayer", true);
  float walked = 0.0f;
  // Whole steps until the walked distance has passed the target: at most one step beyond it.
  while (walked <= distance) {
    // With frames of 0.02 s a step is 0.2, so a distance of 0.5 ends after three steps at 0.6.
    const float step = kWalkSpeed * Time().DeltaTime();
    transform().SetPosition(transform().Position() + heading * step);
    walked += step;
    co_await engine::NextFrame{};
  }
  transform().SetRotation(engine::LookRotation({0.0f, 0.0f, -1.0f}, kUp));  // back to the field
  if (_animator) _animator->SetBool("CanSeePlayer", false);
}

void AiBoss::AddHitForce(float forceAmount) {
  engine::GameEvents::Emit("BossHit", {{"force", forceAmount}});
  hitGameTime_ = Time().Time();
  // Must be set before the reveal routine starts, because that loop ends as soon as it reads
  // false.
  inAir = true;
  StartRoutine(EnablePostLevelWhileMoving());  // the tiles under the standing boss show first
  // The bodies have to leave kinematic mode before the impulses below, which would not move them
  // otherwise.
  RestrictRagdoll(true);
  if (pelvis) {
    // hitForceDir is not unit length, so a force of 60 gives the impulse (0, 39, 60).
    pelvis->AddForce(hitForceDir * forceAmount, engine::ForceMode::Impulse);
  } else {
    engine::Log::Error("AiBoss: the boss has no pelvis; the shot cannot knock him back");
  }
  for (const engine::Ref<engine::Transform>& cloth : _clothes) {
    if (!cloth) continue;
    cloth->SetParent(nullptr, true);
    // As a trigger the piece would fall through the ground; now it collides.
    if (auto* hull = cloth->gameObject().GetComponent<engine::MeshCollider>()) hull->SetTrigger(false);
    if (auto* body = cloth->gameObject().GetComponent<engine::Rigidbody>()) {
      body->AddTorque(hitForceDir * kClothTorque, engine::ForceMode::Impulse);
      // A tenth of the shot's force: 60 gives (0, 3.9, 6). The spin above is the same for every
      // shot.
      body->AddForce(hitForceDir * (forceAmount / kClothForceDivisor), engine::ForceMode::Impulse);
    }
  }
  StartRoutine(CheckForStop());
}

engine::Routine AiBoss::EnablePostLevelWhileMoving() {
  while (inAir) {
    for (const engine::Ref<engine::Rigidbody>& part : bodyParts) {
      if (!part) continue;
      engine::GameObject* tile = TileUnder(*part);
      if (!tile) continue;
      auto* mult = tile->GetComponent<PostLevelGroundMult>();
      // Several parts can be over one tile, and stay there for many frames; this check keeps it to
      // one reveal and one tick.
      if (mult->IsRevealed()) continue;
      mult->EnableRendering();
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayOnShot(kTileSound);
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine AiBoss::CheckForStop() {
  Time().SetTimeScale(kFlightTimeScale);
  // Counted in game time, so at scale 1.5 the half second lasts about a third of a real second.
  co_await engine::ScaledWait{kContactHooksDelay};
  if (PhaseSwitcher* phases = PhaseSwitcher::Existing(); phases && phases->postLevelCamera) {
    phases->postLevelCamera->SetPriority(kPostLevelCameraPriority);
  }
  for (const engine::Ref<engine::Rigidbody>& part : bodyParts) {
    // Added only after the wait, so contacts made during the launch never reach these components.
    if (part) part->gameObject().AddComponent<BodyPartCollision>();
  }
  // A boss still rocking (or caught on something) long after the hit counts as at rest too,
  // so every shot ends in a result.
  while (GetVelocityMagnitude() > kRestSpeedSum && Time().Time() - hitGameTime_ < kRestCapSeconds) {
    co_await engine::NextFrame{};
  }
  Time().SetTimeScale(1.0f);
  // Ends the reveal loop at its next check.
  inAir = false;
  engine::GameObject* chosen = RayCastGround();
  // RayCastGround never returns null; with no tiles it gives the boss himself, which reports a
  // multiplier of 0 and blinks nothing.
  const auto* tile = chosen->GetComponent<PostLevelGroundMult>();
  engine::GameEvents::Emit("BossRest", {{"mult", tile ? tile->Mult : 0}});
  if (!tile) co_return;
  chosenTile = chosen;
  chosen->AddComponent<PostLevelBlink>();
}

float AiBoss::GetVelocityMagnitude() const {
  float sum = 0.0f;
  for (const engine::Ref<engine::Rigidbody>& part : bodyParts) {
    // Speeds are summed, not velocities, so limbs swinging in opposite directions cannot cancel
    // out and pass for rest.
    if (part) sum += glm::length(part->Velocity());
  }
  return sum;
}

engine::GameObject* AiBoss::TileUnder(const engine::Rigidbody& part) const {
  // Starting 10 units above the part lets the ray find the tile even when the part lies on or
  // slightly below its surface.
  const engine::Ray down{part.transform().Position() + engine::Vec3(0.0f, kRayHeight, 0.0f), {0.0f, -1.0f, 0.0f}};
  const auto hit = engine::Raycast(scene(), down, std::numeric_limits<float>::infinity(), postLevelLayerMask);
  if (!hit) return nullptr;
  engine::GameObject* object = hit->gameObject();
  return object && object->GetComponent<PostLevelGroundMult>() ? object : nullptr;
}

engine::GameObject* AiBoss::RayCastGround() {
  engine::GameObject* result = &gameObject();
  int best = 0;
  for (const engine::Ref<engine::Rigidbody>& part : bodyParts) {
    if (!part) continue;
    engine::GameObject* tile = TileUnder(*part);
    if (!tile) continue;
    const int mult = tile->GetComponent<PostLevelGroundMult>()->Mult;
    // Strictly greater keeps the first of equals: multipliers 3, 5, 5 choose the first 5.
    if (mult > best) {
      result = tile;
      best = mult;
    }
  }
  if (best > 0) return result;
  // Slid off the row (or short of it): the tile he ended up beside still gives a result.
  if (engine::GameObject* nearest = NearestTile()) return nearest;
  return result;
}

engine::GameObject* AiBoss::NearestTile() const {
  const engine::Vec3 from = pelvis ? pelvis->transform().Position() : transform().Position();
  engine::GameObject* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (PostLevelGroundMult* tile : scene().FindObjectsOfType<PostLevelGroundMult>()) {
    const engine::Vec3 offset = tile->transform().Position() - from;
    // Height is ignored, so a boss lying below or above the row is still matched by ground
    // position.
    const float distance = glm::length(engine::Vec2(offset.x, offset.z));
    if (distance < nearestDistance) {
      nearest = &tile->gameObject();
      nearestDistance = distance;
    }
  }
  return nearest;
}

void AiBoss::AddUpMass() {
  // Each further contact would otherwise multiply the mass again: 2 becomes 1200, then 720000.
  if (DescendedOnPostLevel) return;
  DescendedOnPostLevel = true;
  engine::GameEvents::Emit("BossLanded");
  for (const engine::Ref<engine::Rigidbody>& part : bodyParts) {
    if (!part) continue;
    part->SetMass(part->mass * kLandedMassFactor);
    part->SetAngularDrag(kLandedAngularDrag);
    part->SetDrag(kLandedDrag);
  }
}

void AiBoss::KillPlayer() {
  engine::GameEvents::Emit("BossTackle");
  if (_animator) _animator->SetTrigger("Tackle");
  // The target position is taken once, so the run does not follow a runner who moves on. The
  // failure timer starts alongside it and does not wait for the run to end.
  if (engine::Transform* target = TackleTarget()) StartRoutine(TackleMove(target->Position()));
  StartRoutine(SendLoseEvent());
}

engine::Transform* AiBoss::TackleTarget() const {
  if (BallScaler* scaler = BallScaler::Existing(); scaler && scaler->playerTransform) return scaler->playerTransform.Get();
  PlayerControls* runner = scene().FindObjectOfType<PlayerControls>();
  return runner ? &runner->transform() : nullptr;
}

engine::Routine AiBoss::TackleMove(engine::Vec3 targetPos) {
  const engine::Vec3 position = transform().Position();
  const engine::Vec3 flat{targetPos.x - position.x, 0.0f, targetPos.z - position.z};
  const engine::Vec3 heading = Direction(flat);
  // He runs into the runner, not through him: the run ends where his front meets the runner's.
  const float distance = std::max(glm::length(flat) - kTackleReach, 0.0f);
  float moved = 0.0f;
  while (moved < distance) {
    // Cutting the last step to what remains stops him at the reach, with no overshoot as in Move.
    const float step = std::min(kTackleSpeed * Time().DeltaTime(), distance - moved);
    transform().SetPosition(transform().Position() + heading * step);
    moved += step;
    co_await engine::NextFrame{};
  }
}

engine::Routine AiBoss::SendLoseEvent() {
  co_await engine::ScaledWait{kLoseDelay};
  // Thrown back towards the field, the way the boss ran into him.
  if (PlayerControls* runner = scene().FindObjectOfType<PlayerControls>()) runner->PlayerFail({0.0f, 0.0f, -10.0f}, true);
}
