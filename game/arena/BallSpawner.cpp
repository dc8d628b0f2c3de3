#include "game/arena/BallSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"

int BallSpawner::BallsForLevel(int level) {
  switch (level) {
    case 1: return 3;
    case 2: return 6;
    case 3: return 12;
    default: return 0;
  }
}

void BallSpawner::SpawnBalls(int level) {
  for (const engine::Ref<AiBrain>& brain : AiData::Instance()->aiBrains) availableAiBrains.push_back(brain);

  const int balls = BallsForLevel(level);
  const int chasers = static_cast<int>(availableAiBrains.size());
  if (chasers < balls) {
    // Every ball needs a chaser of its own; a short roster is a scene fault, not a reason to
    // pile two balls on one chaser.
    engine::Log::Warning("level " + std::to_string(level) + " has " + std::to_string(chasers) + " chasers for " +
                         std::to_string(balls) + " balls: " + std::to_string(balls - chasers) + " balls left out");
  }
  if (balls > 0) SpawnInRandomPositions(balls);
}

void BallSpawner::SpawnInRandomPositions(int ballsCount) {
  for (int i = 0; i < ballsCount && !availableAiBrains.empty(); ++i) {
    engine::GameObject* ball = Instantiate(ballPrefab, &transform());
    const engine::Ref<AiBrain> chaser = availableAiBrains.front();
    availableAiBrains.erase(availableAiBrains.begin());
    if (!ball) continue;

    // The chaser's authored spot: its own random placement only runs before its first frame.
    const engine::Vec3 beside = chaser ? chaser->transform().Position() : ball->transform().Position();
    engine::Vec3 position = beside + engine::Random::InsideUnitSphere() * kScatterRadius;
    position.y = kBallHeight;  // on the ground whatever the chaser's height
    ball->transform().SetPosition(position);
    const engine::Vec3 placed = ball->transform().Position();  // as the world sees it, after the parent
    engine::GameEvents::Emit("BallPlaced", {{"x", placed.x}, {"z", placed.z}});
  }
}
