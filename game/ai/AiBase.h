#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class AiBrain;

/// Shared base of the chaser's parts (field of view, pursuit, animation hooks): at creation it
/// finds the chaser's brain and the runner they all watch.
class AiBase : public engine::Component {
 protected:
  AiBase() = default;

  /// Fills `myBrain` and `Target`. Parts that extend it call `AiBase::Awake()` first.
  void Awake() override;

  /// The brain on this object; empty where the object carries none.
  engine::Ref<AiBrain> myBrain;
  /// The runner as the chasers see him: the first child of the object carrying PlayerForward,
  /// whose position and forward direction stand for his. Empty in a scene without a runner.
  engine::Ref<engine::Transform> Target;
};
