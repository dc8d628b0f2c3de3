#pragma once
#include "engine/math/Vec.h"
#include "engine/routine/Routine.h"
#include "game/ai/AiBase.h"
#include "game/ai/AiState.h"

/// Moves the chaser. Every frame it faces the runner (or his look-ahead point once it aims
/// ahead) and, while chasing, runs at him. A jump or tackle fixes a straight lunge at a point
/// just ahead of him, slower the more the chaser runs alongside him; a stop curve halts it and
/// resets the brain, and the chase resumes at a speed falling to a walk. Let go, it only turns
/// to watch. All movement uses game time. Sits on the chaser's root next to AiBrain.
class AiFollow final : public AiBase {
 public:
  /// How a lunge's speed depends on the absolute dot product d of the two forward directions:
  /// `alignedFactor` when d > `alignedAbove`, `crossingFactor` when d < `crossingBelow` (both
  /// strict), `betweenFactor` otherwise. The factor divides the speed along with the damper.
  struct LungeAlignment {
    float alignedAbove;
    float crossingBelow;
    float alignedFactor;
    float crossingFactor;
    float betweenFactor;
    /// The factor for `d`.
    float FactorFor(float d) const {
      if (d > alignedAbove) return alignedFactor;
      if (d < crossingBelow) return crossingFactor;
      return betweenFactor;
    }
  };
  static constexpr LungeAlignment kJumpAlignment{0.7f, 0.2f, 1.5f, 0.85f, 1.1f};
  static constexpr LungeAlignment kTackleAlignment{0.7f, 0.3f, 1.2f, 1.1f, 1.15f};
  /// Stop curve: progress per game second (2 s from the lunge speed to 0), and where it ends.
  static constexpr float kStopCurveRate = 0.5f;
  static constexpr float kStopCurveEndSpeed = 0.1f;
  /// After a reset: a share of AiData's run speed drawn from this range...
  static constexpr float kResetSpeedMin = 0.8f;
  static constexpr float kResetSpeedMax = 0.9f;
  /// ...falling to this speed factor at this progress per game second (5 s).
  static constexpr float kSlowDownTarget = 0.6f;
  static constexpr float kSlowDownRate = 0.2f;

  /// The chaser may move; set before the first frame, cleared for good by Disable.
  bool operational = false;

  /// Whether the brain wants the chaser to run after the runner.
  void Chase(bool _chase);
  /// From now on aims `mult` world units ahead of the runner along his path (never undone).
  void GoIntoEstimationMode(float mult);
  /// Start a jump or a tackle lunge at a point just ahead of the runner on his path.
  void Jump();
  void Tackle();
  /// Starts the stop curve of the attack `State` (Jump or Tackle; anything else starts nothing).
  void StopAction(AiState State);
  /// Ends the lunge and resumes the chase at 0.8..0.9 of the run speed, falling to 0.6.
  void ResetActions();
  /// Stops the chaser for good; it keeps turning to face its target.
  void Disable();
  /// |dot| of the chaser's and the runner's forward directions, 0..1.
  float CalculateDotProduct() const;
  /// Faces the target (runner, or his look-ahead point) and sets `direction` toward it.
  void LookAtPlayer();
  /// One frame of movement along `direction` at `RunSpeed` (as it is, or normalised).
  void FollowPlayer();
  void FollowEstimation();
  /// One LookAtPlayer.
  void GoIdle();
  /// The stop curves of the jump and the tackle: the speed falls linearly to 0 over 2 s of game
  /// time; two frames after it reaches 0.1 or below the brain is reset. Run on this component.
  engine::Routine GrabStopCurve();
  engine::Routine TackleStopCurve();
  /// Moves the speed to 0.6 over 5 s of game time and then keeps writing 0.6 for as long as the
  /// chaser exists (a start at 0 or below ends it after one frame). Run on this component.
  engine::Routine SlowlyStopFollowing();

  /// The current speed factor (RunSpeed), for readers outside the pursuit.
  float CurrentRunSpeed() const { return RunSpeed; }
  /// The current movement vector (y always 0).
  engine::Vec3 Direction() const { return direction; }
  /// The brain has switched the chase on.
  bool IsChasing() const { return Chasing; }
  /// The chaser aims at its look-ahead point (for the rest of the level once set).
  bool IsEstimating() const { return Estimating; }
  /// The look-ahead distance, world units along the runner's path.
  float Estimation() const { return myEstimation; }
  /// A jump or tackle lunge is under way (until the brain's reset).
  bool IsLunging() const { return Jumped || Tackled; }
  /// The alignment factor of the latest lunge (1 before the first).
  float ActionSpeedMult() const { return actionSpeedMult; }

 protected:
  void Start() override;
  void Update() override;

  /// Speed factor: world units per second when chasing; during a lunge, lunges per second along
  /// the fixed lunge vector.
  float RunSpeed = 0.0f;

 private:
  /// The steps both lunges share: aim `estimationAmount` ahead of the runner, face the line,
  /// divide the speed by `speedDamper` and the alignment factor.
  void Lunge(float estimationAmount, float speedDamper, const LungeAlignment& alignment);
  engine::Routine StopCurve();
  /// Starts SlowlyStopFollowing in place of the one running, if any.
  void StartSlowDown();
  void FaceAlong(engine::Vec3 horizontal);

  bool Chasing = false;
  engine::Vec3 direction{0.0f};
  bool Jumped = false;
  bool Tackled = false;
  bool Estimating = false;
  float myEstimation = 0.0f;
  float actionSpeedMult = 1.0f;
  engine::RoutineId slowDown;  // the running SlowlyStopFollowing; a lunge stops it
};
