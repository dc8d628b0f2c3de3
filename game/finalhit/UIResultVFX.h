#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"

/// The win panel's coin display: 100 coins per unit of the tile's multiplier, popped in, with
/// the multiplier ("×13") beside them, so the player sees where the coins came from.
class UIResultVFX final : public engine::Component {
 public:
  static constexpr int kCoinsPerMultiplier = 100;
  static constexpr float kPopSeconds = 0.3f;
  static constexpr const char* kCoinsSound = "Coins";

  // Authored
  engine::Ref<engine::GameObject> CollectedCoins;  // a canvas group on it, a text below it
  engine::Ref<engine::UIText> multiplierText;      // beside the coins; may be empty

  void ShowCollectedCoins(int mult);

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("CollectedCoins", CollectedCoins);
  }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::UIText> collectedCoinsAmount;
};
