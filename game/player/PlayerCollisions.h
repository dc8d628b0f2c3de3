#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerControls;

/// The runner's body collider's contacts: a chaser's body touching it fails the run (once),
/// entering the touchdown volume starts the final hit (once), and running through a ball grows
/// the carried ball. None of them asks what phase the game is in: the chasers stop and the
/// touchdown volume goes away when the run ends, and a ball reached while falling still counts.
/// Sits on the object of the body collider, below PlayerControls.
class PlayerCollisions final : public engine::Component {
 public:
  static constexpr const char* Win_TRIGGER = "WinTrigger";
  static constexpr const char* CALLECTABLE = "CollectableBall";

  /// A chaser has touched the runner in this scene.
  bool playerFailed = false;
  /// The runner has entered the touchdown volume in this scene.
  bool enteredTouchDown = false;

  /// Balls collected in this scene.
  int BallsCollected() const { return ballsCollected; }

 protected:
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void EnterTouchDown();
  void CollectBall(engine::GameObject& ball);

  engine::Ref<PlayerControls> controls;
  int ballsCollected = 0;
};
