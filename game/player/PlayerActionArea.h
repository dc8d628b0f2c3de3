#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Singleton.h"

/// Colours the marker under the runner: one colour while no chaser attacks, the danger colour
/// while at least one does. Chasers list themselves when they start an attack and withdraw
/// after a delay.
class PlayerActionArea final : public VarnelUtility::Singleton<PlayerActionArea> {
 public:
  // Authored
  engine::Ref<engine::SpriteRenderer> AreaSprite;
  engine::Rgba EmptyArea{1.0f, 1.0f, 1.0f, 0.6f};
  engine::Rgba DangerArea{1.0f, 0.1f, 0.1f, 0.8f};

  /// Lists an attacking chaser (once, however often it asks).
  void AcceptChaser(engine::Transform* t);
  /// Withdraws a chaser; one that is not listed changes nothing.
  void RemoveChaser(engine::Transform* t);
  bool IsActionAreaEmpty() const { return chasersList.empty(); }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("AreaSprite", AreaSprite);
  }

 protected:
  void Update() override;

 private:
  std::vector<engine::Ref<engine::Transform>> chasersList;  // in the order they came
};
