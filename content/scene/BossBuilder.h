#pragma once
#include <initializer_list>

#include "content/Tuning.h"
#include "engine/core/Scene.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Vec.h"
#include "engine/ui/CanvasGroup.h"

class AiBoss;
class BallScaler;
class ImpactFeedback;
class TileLabelLane;
class TileRowCameraTarget;

namespace engine {
class Animator;
}  // namespace engine

namespace content {

/// The boss as the level wires him and the tests take hold of him; valid while his scene lives.
struct BossRig {
  engine::GameObject* root = nullptr;   // "Boss": AiBoss; his walks move and turn it
  AiBoss* boss = nullptr;
  engine::Animator* animator = nullptr;  // the figure's clips
  TileLabelLane* numbers = nullptr;      // the tiles' numbers beside his line
  engine::Transform* pelvis = nullptr;  // the ragdoll's root
  engine::Transform* hitPoint = nullptr;  // the shot's aim, at his chest
  /// What his camera and the post-level camera follow and look at: over his pelvis, pulled
  /// "cameraPullTowardsRow" of the way across to the tile row's centre line, by at most
  /// "cameraMaxPull" units (TileRowCameraTarget).
  engine::Transform* cameraTarget = nullptr;
  TileRowCameraTarget* cameraFollow = nullptr;  // the component on cameraTarget
};

/// Builds the boss standing on `standingPoint` (his soles "standLift" above it), facing the
/// field (-z): "Boss" (AiBoss) > the figure of `look` (the "characters.boss" node) with the
/// boss's controller, every body of his ragdoll ("totalMassKg" shared as a body's is) on the
/// layer "Boss", his helmet and shoulder pads (tagged "Cloth") as AiBoss::_clothes, and
/// "HitPoint" on his chest at "hitPoint" (his spine's space at scale 1). AiBoss's tiles are the
/// layer "Tiles". His parts do not meet one another (layer "Boss" against itself), so only the
/// ground can tell him he has landed; under the tile row lies "BossLandingGround", an unseen slab
/// on "Tiles" ("landingGround") that he slides on between the tiles. "BossCameraTarget" is the
/// point his cameras should follow; it takes in the chosen tile's number at rest. His
/// TileLabelLane keeps the tiles' numbers "numberLane.offset" beside his line. His camera belongs to the camera rig: set AiBoss::bossCamera
/// once it is built. The level's layout moves him to his place
/// at level start. Throws TuningError for a bad value or a layer missing from the scene's table.
BossRig BuildBoss(engine::Scene& scene, const Tuning& boss, const Tuning& look, engine::Vec3 standingPoint);

/// The hit as the player feels it (ImpactFeedback): `flash` flashes to "flashAlpha" and fades
/// over "flashSeconds"; each of `cameras` gets a silent shake ("shake": position, rotationDegrees,
/// frequency) that the hit raises to "shakeGain" and lets die away over "shakeSeconds"; the
/// sound "Hit". `impact` is the boss's "impact" node.
ImpactFeedback& BuildImpactFeedback(engine::Scene& scene, const Tuning& impact, AiBoss& boss, engine::CanvasGroup& flash,
                                    std::initializer_list<engine::VirtualCamera*> cameras);

/// The carried ball's growth and flight: BallScaler on "BallScaler", its playerBall the object
/// named "Ball" below `runner`, its ease "scaleUpType" of `finalHit`. The ball gets a solid
/// sphere as round as the football is thick: part of the runner's arm while he carries it, its
/// own once the shot frees it, so it bounces off the boss and the tiles.
BallScaler& BuildBallScaler(engine::Scene& scene, const Tuning& finalHit, engine::GameObject& runner);

}  // namespace content
