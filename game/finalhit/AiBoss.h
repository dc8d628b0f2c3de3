#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

/// The boss beyond the touchdown zone. Animated and kinematic until the shot; he walks sideways
/// into line with the route's entry into the end zone and waits facing the field. The shot turns
/// him into a ragdoll knocked up and along +z over the multiplier tiles, revealing the tiles
/// under him as he goes; once his parts have (nearly) stopped, the best tile under him blinks and
/// reports the result. Without a shot he tackles the runner instead. Scene service on the boss's
/// root object.
class AiBoss final : public VarnelUtility::Singleton<AiBoss> {
 public:
  static constexpr float kWalkSpeed = 10.0f;            // units per game second
  static constexpr float kTackleSpeed = 20.0f;          // units per game second
  static constexpr float kTackleReach = 1.3f;           // the tackle ends this far short of the runner's centre
  static constexpr float kFlightTimeScale = 1.5f;
  static constexpr float kContactHooksDelay = 0.5f;     // game seconds after the hit
  static constexpr int kBossCameraPriority = 10;        // above the shot camera, from the shot
  static constexpr int kPostLevelCameraPriority = 20;
  static constexpr float kRestSpeedSum = 2.0f;          // units per second, summed over parts
  static constexpr float kRestCapSeconds = 12.0f;       // game seconds after the hit
  static constexpr float kLandedMassFactor = 600.0f;
  static constexpr float kLandedAngularDrag = 1.6f;
  static constexpr float kLandedDrag = 2.0f;
  static constexpr float kRayHeight = 10.0f;            // ray origin above each part, units
  static constexpr float kClothTorque = 50.0f;
  static constexpr float kClothForceDivisor = 10.0f;
  static constexpr float kLoseDelay = 0.25f;            // game seconds from tackle to failure
  static constexpr const char* kTileSound = "TileTick";  // a tile lights under him

  // Authored
  /// The layers of the post-level tiles.
  std::uint32_t postLevelLayerMask = 0;
  /// Loose clothing pieces (tagged "Cloth", rigid body and trigger mesh collider) thrown at the hit.
  std::vector<engine::Ref<engine::Transform>> _clothes;
  /// The ragdoll's pelvis, which takes the hit.
  engine::Ref<engine::Rigidbody> pelvis;
  /// The camera that shows the boss; raised to 10 by the runner's shot.
  engine::Ref<engine::VirtualCamera> bossCamera;
  /// The aim point of the shot (and the runner's facing target).
  engine::Ref<engine::Transform> hitPoint;

  // Found at creation
  /// Every rigid body in the boss's hierarchy, clothing included; found at creation.
  std::vector<engine::Ref<engine::Rigidbody>> rigidChildren;
  /// `rigidChildren` without the clothing, in the same order; built at creation.
  std::vector<engine::Ref<engine::Rigidbody>> bodyParts;
  /// The knock-back's direction, (0, 0.65, 1) from creation.
  engine::Vec3 hitForceDir{0.0f, 0.65f, 1.0f};
  /// The first animation controller in the boss's hierarchy, found at creation.
  engine::Ref<engine::Animator> _animator;

  // State
  /// A body part has touched down after the flight's first half second (set once).
  bool DescendedOnPostLevel = false;
  /// The point the boss lines up with.
  engine::Vec3 finalPoint{0.0f};
  /// From the hit until he is found at rest.
  bool inAir = false;
  /// The tile that blinks for the result, from the moment he is found at rest; absent before.
  engine::Ref<engine::GameObject> chosenTile;

  /// false: animated, every body kinematic; true: a free ragdoll with the animation off.
  void RestrictRagdoll(bool active);
  /// Stores the route's entry point into the touchdown zone (world units).
  void AssignFinalPoint(engine::Vec3 _finalPoint);
  /// Starts the sideways walk to (finalPoint.x, own y, own z).
  void MoveBoss();
  /// Walks towards `targetPos` at 10 units per game second ("CanSeePlayer" on), then faces −z.
  engine::Routine Move(engine::Vec3 targetPos);
  /// The shot lands: ragdoll, an impulse of hitForceDir × `forceAmount` (newton seconds) on the
  /// pelvis, the clothing thrown off, the tile reveal and the stop test started.
  void AddHitForce(float forceAmount);
  /// Each frame while in the air: reveals the tile under every body part, with a tick for each
  /// tile that lights for the first time.
  engine::Routine EnablePostLevelWhileMoving();
  /// Time scale 1.5; after 0.5 s the post-level camera and the contact hooks; once at rest (or
  /// 12 game seconds after the hit) time scale 1 and the chosen tile blinks.
  engine::Routine CheckForStop();
  /// Sum over the body parts of each part's speed, units per second.
  float GetVelocityMagnitude() const;
  /// The tile object with the highest multiplier under any body part (the first found among
  /// equals). With none under him, the row's tile nearest to the pelvis on the ground (×1 short
  /// of the row, ×70 past it); with no tiles at all, the boss's own object. Valid this frame.
  engine::GameObject* RayCastGround();
  /// First touch-down after the flight's first half second: every body part 600 × heavier and
  /// strongly damped. Later calls change nothing.
  void AddUpMass();
  /// The player missed the tap: the tackle, and 0.25 s later the runner's failure.
  void KillPlayer();
  /// Runs flat at `targetPos` at 20 units per game second, without turning.
  engine::Routine TackleMove(engine::Vec3 targetPos);
  /// After 0.25 s of game time fails the runner by the boss's hand.
  engine::Routine SendLoseEvent();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("pelvis", pelvis);
    refs.Need("hitPoint", hitPoint);
    refs.Need("bossCamera", bossCamera);
  }

 protected:
  void Awake() override;

 private:
  /// The tile object hit by the downward ray over `part`, or null.
  engine::GameObject* TileUnder(const engine::Rigidbody& part) const;
  /// The tile nearest to the pelvis's ground position, or null when the scene has none.
  engine::GameObject* NearestTile() const;
  /// Where the tackle runs to: the runner's root, or the scene's PlayerControls without a ball.
  engine::Transform* TackleTarget() const;

  double hitGameTime_ = 0.0;  // game seconds at the hit, for the rest cap
};
