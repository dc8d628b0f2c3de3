#pragma once
#include "content/Tuning.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

class PlayerAnimator;
class PlayerForward;
class TrailInput;

namespace content {

/// The runner as the level wires him.
struct RunnerObjects {
  engine::GameObject* root = nullptr;   // "Runner": the top object
  engine::Transform* mover = nullptr;   // what the path motion carries and the cameras follow (the top object's)
  engine::Transform* pelvis = nullptr;  // the figure's pelvis, the ragdoll's root once he is caught
  PlayerForward* forward = nullptr;
  PlayerAnimator* animator = nullptr;
  TrailInput* swipes = nullptr;         // the swipe input, off until the Action phase
};

/// Builds the runner from the "runner" tuning, standing at its start and facing +z:
/// "Runner" (PlayerForward, PlayerAnimator, MoveRestrics probing for the layer "Border",
/// PlayerCommand, PlayerActionArea, PlayerControls with the ragdoll; the object the path motion
/// carries) > "PlayerBody" > the animated figure (Animator, PlayerAnimationEvents, the pelvis
/// tagged "PlayerPelvis", a football in the right hand), the body collider on a kinematic body
/// ("BodyCollider", PlayerCollisions), the marker under his feet ("ActionArea") and his effects.
RunnerObjects BuildRunner(engine::Scene& scene, const Tuning& runner);

/// Gives `camera` the hand-held shake that the runner's moves silence.
void ShakeCameraWithRunner(const RunnerObjects& runner, engine::VirtualCamera& camera, const Tuning& runnerTuning);

}  // namespace content
