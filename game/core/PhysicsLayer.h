#pragma once
#include <cstdint>

#include "game/core/Singleton.h"

/// The layer numbers the game looks up by name, read once from the scene's layer table.
class PhysicsLayer final : public VarnelUtility::Singleton<PhysicsLayer> {
 public:
  std::int32_t PlayerChar = -1;  // the runner's body
  std::int32_t AiChar = -1;      // the chasers' bodies
  std::int32_t FallenChar = -1;  // the runner's ragdoll and gear once he is caught
  std::int32_t Border = -1;      // looked up like the others; nothing reads it

 protected:
  void Awake() override;
};
