#pragma once
#include <functional>

#include "engine/camera/CameraNoiseStage.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/FloatCurve.h"
#include "engine/routine/Routine.h"

class PlayerAnimator;

/// Moves the runner's visible body relative to the object the path motion carries: a dodge
/// slides it out to one side and back twice as fast (with a speed bonus on the path on the way
/// back), a jump lifts it along `DodgeJumpCurve` for one second. The camera's shake is silenced
/// while a move runs. Each new Path phase re-centres this object on the body and turns it to
/// face down the field.
class PlayerForward final : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static constexpr float kDodgeSpeed = 2.0f;             // out leg: 0.5 game seconds
  static constexpr float kDodgeReturnFactor = 2.0f;      // return leg: 0.25 game seconds
  static constexpr float kJumpRise = 2.0f;               // units above the take-off height
  static constexpr float kJumpLandingKeySeconds = 0.8f;  // the curve's third key: back down
  static constexpr float kJumpSeconds = 1.0f;            // game seconds
  static constexpr float kTurnRate = 2.0f;               // per game second: 0.5 s to face the end

  // Authored
  /// The visible body, a child of this object; dodges and jumps set its local position.
  engine::Ref<engine::Transform> playerBody;
  /// The body's height over a jump's game seconds; at least three keys, whose first three are
  /// rewritten at every take-off (`FixJumpCurve`).
  engine::FloatCurve DodgeJumpCurve;
  /// The body's local displacement at the far point of a dodge to the right (left: negated).
  engine::Vec3 dodgeOffset{2.5f, 0.0f, 0.0f};
  /// The camera whose shake is silenced while a move runs.
  engine::Ref<engine::VirtualCamera> vcam;
  /// The scene's bindings to the jump (the runner's effects): the body leaves the ground, and
  /// the jump is over.
  Callback onJumpStart;
  Callback onJumpEnd;

  /// A dodge or a jump is in progress.
  bool OnAction = false;
  /// A border lies straight ahead (written by the border probe).
  bool OnEdge = false;

  /// The dodge clip's event: the body's slide to the right (true) or left.
  void Dodge(bool right);
  engine::Routine Dodge(float speed, int direction);
  /// Lifts the body and sets the animation's jump; `Callback` runs when the jump is over.
  void PlayerJump(Callback callback);
  engine::Routine JumpBodyUp(Callback callback);
  /// Rewrites the curve's first three keys for a take-off at the body's present height.
  void FixJumpCurve();
  /// A dodge asked for without a swipe.
  void DodgeOnControls(bool right);
  /// Re-centres this object on the body (which keeps its world pose) and turns it to face +z.
  void FixParentChildPosition();
  engine::Routine RotateToFaceTheEnd();
  /// The run failed: every move stops where it stands, the shake stays off, time runs at 1
  /// and this component is switched off for the rest of the scene.
  void Disable();

  /// The runner's animation (the first PlayerAnimator at or below this object).
  PlayerAnimator* MyAnimator() const { return myAnimator.Get(); }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("playerBody", playerBody);
    refs.Need("vcam", vcam);
  }

 protected:
  void Start() override;

 private:
  void SetNoiseGain(float gain);

  engine::Ref<PlayerAnimator> myAnimator;
  engine::Ref<engine::CameraNoiseStage> vcmNoise;
  float defaultNoiseAmp = 0.0f;
  float defaultHeight = 0.0f;     // the body's local height at the last take-off
  engine::Vec3 jumpTempPos{0.0f};
};
