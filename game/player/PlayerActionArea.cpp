/*
 * Keeps a list of attacking chasers without duplicates and derives the marker's colour from
 * whether that list is empty. Update first drops chasers that no longer exist, so one that
 * vanished without withdrawing cannot hold the danger colour.
 */
#include "game/player/PlayerActionArea.h"

#include <algorithm>

#include "engine/platform/GameEvents.h"

void PlayerActionArea::AcceptChaser(engine::Transform* t) {
  if (!t) return;
  if (std::find(chasersList.begin(), chasersList.end(), engine::Ref<engine::Transform>(t)) != chasersList.end()) return;
  chasersList.emplace_back(t);
}

void PlayerActionArea::RemoveChaser(engine::Transform* t) {
  std::erase(chasersList, engine::Ref<engine::Transform>(t));
}

void PlayerActionArea::Update() {
  if (!AreaSprite) return;
  std::erase_if(chasersList, [](const engine::Ref<engine::Transform>& chaser) { return !chaser; });  // gone counts as withdrawn
  const bool danger = !IsActionAreaEmpty();
  const engine::Rgba& wanted = danger ? DangerArea : EmptyArea;
  // The sprite's own colour is the memory of the last state. The event therefore goes out on a
  // change, not every frame: a second chaser joining the first emits nothing.
  if (engine::NearlyEqual(AreaSprite->color, wanted, 0.0f)) return;
  AreaSprite->color = wanted;
  engine::GameEvents::Emit("DangerArea", {{"on", danger}});
}
