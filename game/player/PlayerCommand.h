#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/player/DraggedDirection.h"

class PlayerForward;

/// Carries a swipe's command out on the runner: a jump, a one-second speed burst or a dodge.
/// Every command closes the swipe input; the move reopens it when it is over (the burst at once,
/// so swipes go on during it). Sits at or above the runner's PlayerForward.
class PlayerCommand final : public VarnelUtility::Singleton<PlayerCommand> {
 public:
  static constexpr float kSpeedBurstRealSeconds = 1.0f;

  // Authored
  /// The scene's binding to the burst (the runner's effects): true at its start, false at its end.
  std::function<void(bool on)> onSpeedBurst;

  /// A speed burst is running.
  bool IsOnSpeedCommand = false;

  void SetCommand(DraggedDirection currentCommand);
  /// The burst: the run speed grows by the level's speed-up amount for one second of real time.
  /// A second burst while one runs ends at once, changing nothing.
  engine::Routine SendSpeedCommand();
  /// Reopens the swipe input.
  void OnCommandFinished();

 protected:
  void Awake() override;

 private:
  engine::Ref<PlayerForward> playerForward;  // the first one at or below this object
  engine::RealtimeWait speedDuration;        // made once, awaited by every burst
};
