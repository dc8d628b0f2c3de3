#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Leaves the object it was placed under and follows it along the field's length and height
/// only, staying on the centre line (x = 0).
class LockCamera final : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> followTarget;
};
