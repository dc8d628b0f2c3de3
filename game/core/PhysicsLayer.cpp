/*
 * Caches three layer numbers by name when the service awakes.
 */
#include "game/core/PhysicsLayer.h"

void PhysicsLayer::Awake() {
  Singleton::Awake();
  PlayerChar = scene().NameToLayer("PlayerChar");
  AiChar = scene().NameToLayer("AiChar");
  Border = scene().NameToLayer("Border");
}
