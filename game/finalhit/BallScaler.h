#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Ease.h"
#include "engine/math/Vec.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

/// The carried ball's size, the runner's turn towards the boss and the ball's flight at him.
/// Each collected ball grows the ball's uniform scale factor by 1.2 (a 0.35 s tween in real
/// time, so a frozen game does not stop it) until it has passed 5√3; the factor × 60 is the
/// force with which the ball knocks the boss back at the end of its flight. Scene service.
class BallScaler final : public VarnelUtility::Singleton<BallScaler> {
 public:
  static constexpr float scaleChangeAmount = 1.2f;  // scale factor per collected ball
  static constexpr float kForcePerScale = 60.0f;    // hit force per unit of scale factor
  static constexpr float kFlightRate = 3.0f;        // flight progress per game second

  // Authored
  /// The carried ball, inside the runner's hierarchy until it flies.
  engine::Ref<engine::Transform> playerBall;
  /// The runner's root object: the root of `playerBall`'s hierarchy, found at creation.
  engine::Ref<engine::Transform> playerTransform;
  /// The ease of the growth tween.
  engine::Ease scaleUpType = engine::Ease::OutBack;
  // Overwritten at creation.
  engine::Vec3 MaxScale{5.0f};
  engine::Vec3 MinScale{0.5f};
  float scaleTime = 0.35f;  // seconds of one size tween
  /// The last target scale given to the ball (the factor on every axis).
  engine::Vec3 currentScale{1.0f};
  /// The ball's uniform scale factor; 1 at creation.
  float currentScaleMagnitude = 1.0f;
  /// Balls collected this level, also those past the cap that no longer grow the ball.
  int ballsCollected = 0;

  /// One more ball collected (counted in `ballsCollected` whatever the size): factor + 1.2 and a real-time tween of the ball's local scale to it,
  /// unless the factor is already above |MaxScale| (then nothing). Running tweens are not stopped.
  void ScaleUp();
  /// Factor − 2.4 (never below |MinScale|) and a game-time tween to it, unless the factor is
  /// already below |MinScale|.
  void ScaleDown();
  /// Turns the runner on the spot to look at the boss's aim point (world up as up); nothing
  /// without a boss.
  void FacePlayerToShootDirection();
  /// The hit force the ball carries now: factor × 60.
  float GetScaleMult() const;
  /// Frees the ball from the runner (keeping its world pose) and starts its flight to the boss's
  /// aim point, about a third of a second of game time; the boss is hit at its end.
  void MoveToBossTarget();
  /// The flight: start and target taken once, the ball placed at progress += 3 × frame time each
  /// frame while progress ≤ 1; then it becomes a falling rigid body and the boss takes the hit.
  engine::Routine MoveToBossTargetRoutine();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("playerBall", playerBall);
  }

 protected:
  void Awake() override;
};
