#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/render/MeshRenderer.h"

/// Draws `shown` only while the game is in the Path phase: a planning aid (a chaser's sight
/// circle) that the run itself does not show.
class ShownInPathPhase final : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::MeshRenderer> shown;

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("shown", shown);
  }

 protected:
  void LateUpdate() override;
};
