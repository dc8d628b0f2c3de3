/*
 * Resolves four scene layers by name at wake-up and keeps their numbers.
 */
#include "game/core/PhysicsLayer.h"

void PhysicsLayer::Awake() {
  Singleton::Awake();
  PlayerChar = scene().NameToLayer("PlayerChar");
  AiChar = scene().NameToLayer("AiChar");
  FallenChar = scene().NameToLayer("FallenChar");
  Border = scene().NameToLayer("Border");
}
