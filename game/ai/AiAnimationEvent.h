#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ai/AiBase.h"

/// Receives the chaser clips' events: "RotationOnJump" turns the model toward a point just
/// ahead of the runner during a jump; "DisablePelvisCollider" takes the pelvis off the catching
/// layer and out of the action camera's framing. Sits on the model, next to its Animator.
class AiAnimationEvent final : public AiBase {
 public:
  /// The model's pelvis: its direct child named "Base HumanPelvis", found before the first frame.
  engine::Ref<engine::Transform> pelvis;

  /// Faces the model at 2 units ahead of the runner, on the ground plane, then takes 90 degrees
  /// off its angle about the vertical, which lines the jump clip up with him. Only the model
  /// turns: the chaser's root keeps its lunge direction.
  void RotationOnJump();
  /// Moves the pelvis to the layer "PlayerChar", so it no longer catches the runner (the brain's
  /// reset moves it back), and drops it from the action camera's framing.
  void DisablePelvisCollider();

 protected:
  void Awake() override;
  void Start() override;
};
