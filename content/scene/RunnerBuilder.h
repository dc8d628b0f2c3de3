#pragma once
#include "content/Tuning.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

class MoveRestrics;
class PlayerActionArea;
class PlayerAnimationEvents;
class PlayerCollisions;
class PlayerControls;
class PlayerAnimator;
class PlayerForward;
class PlayerVFX;
class TrailInput;

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace content {

/// The runner as the level wires him and the tests take hold of him; valid while his scene lives.
struct RunnerRig {
  engine::GameObject* root = nullptr;   // "Runner": the top object
  engine::Transform* mover = nullptr;   // what the path motion carries and the cameras follow (the top object's)
  engine::Transform* body = nullptr;    // "PlayerBody": what his dodges and jumps move
  PlayerForward* forward = nullptr;
  PlayerAnimator* animator = nullptr;
  PlayerControls* controls = nullptr;   // the ragdoll's owner
  PlayerActionArea* actionArea = nullptr;
  MoveRestrics* borderProbe = nullptr;
  PlayerCollisions* collisions = nullptr;  // on "BodyCollider", the solid capsule
  PlayerAnimationEvents* animationEvents = nullptr;
  PlayerVFX* effects = nullptr;
  engine::Animator* figureAnimator = nullptr;  // the figure's clips
  engine::Rigidbody* pelvis = nullptr;          // the ragdoll's root
  engine::Transform* hand = nullptr;            // the right hand the ball follows
  engine::Transform* ball = nullptr;            // "Ball", carried in that hand
  engine::GameObject* marker = nullptr;         // "ActionArea", the ring under his feet
  TrailInput* swipes = nullptr;         // the swipe input, off until the Action phase
};

/// Builds the runner from the "runner" tuning, standing at its start and facing +z:
/// "Runner" (PlayerForward, PlayerAnimator, MoveRestrics probing for the layer "Border",
/// PlayerCommand, PlayerActionArea, PlayerControls with the ragdoll; the object the path motion
/// carries) > "PlayerBody" > the animated figure (Animator, PlayerAnimationEvents, the pelvis
/// tagged "PlayerPelvis", a football in the right hand), the body collider on a kinematic body
/// ("BodyCollider", PlayerCollisions), the marker under his feet ("ActionArea") and his effects.
RunnerRig BuildRunner(engine::Scene& scene, const Tuning& runner);

/// Gives `camera` the hand-held shake that the runner's moves silence.
void ShakeCameraWithRunner(const RunnerRig& runner, engine::VirtualCamera& camera, const Tuning& runnerTuning);

}  // namespace content
