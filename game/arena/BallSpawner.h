#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"

class AiBrain;

/// Lays the level's spare balls out at level start, one beside each of the first chasers of the
/// roster (AiData), in roster order. Sits on the level manager's object, which calls it.
class BallSpawner final : public engine::Component {
 public:
  static constexpr float kScatterRadius = 3.0f;  // world units around the chaser
  static constexpr float kBallHeight = 2.1f;     // world y of every spawned ball

  // Authored
  engine::ObjectTemplate ballPrefab;  // carries a CollectableBall, tagged "CollectableBall"

  /// Balls a level fields: 3, 6 and 12 for levels 1, 2 and 3; none for any other number.
  static int BallsForLevel(int level);

  /// Takes the current roster of AiData and spreads the balls of `level` (the saved level
  /// number) beside its chasers. Call once per scene load, after the roster is filled. A roster
  /// shorter than the ball count gives balls only to the chasers there are, with a warning.
  void SpawnBalls(int level);
  /// Makes up to `ballsCount` balls under this object, each beside the next chaser not yet given
  /// one, and stops early when every chaser has one.
  void SpawnInRandomPositions(int ballsCount);

  /// The chasers still without a ball, in roster order (empty until SpawnBalls).
  const std::vector<engine::Ref<AiBrain>>& AvailableAiBrains() const { return availableAiBrains; }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("ballPrefab", ballPrefab);
  }

 private:
  // Made with the spawner, so it is there whenever the level manager's start comes first.
  std::vector<engine::Ref<AiBrain>> availableAiBrains;
};
