#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"

class PlayerForward;

/// Turns the runner's clip events into game actions: the dodge clips start the body's slide at
/// the right moment of the animation, the shot clip sends the ball, and one event puts the ball
/// into the hand that throws it. Sits on the animated model, the object of the Animator.
class PlayerAnimationEvents final : public engine::Component {
 public:
  // Authored
  /// The bone the ball follows from the `StickBallToFollow` event on.
  engine::Ref<engine::Transform> BallFollowParent;

  void CommandDodgeRight();
  void CommandDodgeLeft();
  void StickBallToFollow();
  void Shoot();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("BallFollowParent", BallFollowParent);
  }

 protected:
  void Awake() override;

 private:
  engine::Ref<PlayerForward> playerForward;  // the first one at or above this object
};
