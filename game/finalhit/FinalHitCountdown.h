#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/finalhit/FinalBossUI.h"

/// What the player sees of the tap window: a bar that runs out with the window's real seconds,
/// turning from `fullColor` to `emptyColor` as it goes, and a prompt that beats. Starts full each
/// time its object is shown; sits on the final-hit panel next to FinalBossUI, which hides the
/// panel when the window ends.
class FinalHitCountdown final : public engine::Component {
 public:
  // Authored
  /// The bar: pivot at its left end, so a narrower bar runs out towards the left.
  engine::Ref<engine::RectTransform> fill;
  engine::Ref<engine::UIImage> fillImage;
  /// The prompt that beats while the window is open; may be empty.
  engine::Ref<engine::Transform> prompt;
  /// The window's length in real seconds.
  float windowSeconds = FinalBossUI::kTapWindowSeconds;
  engine::Rgba fullColor{1.0f, 0.85f, 0.2f, 1.0f};
  engine::Rgba emptyColor{1.0f, 0.2f, 0.15f, 1.0f};
  /// The prompt grows by this share of its size at each beat.
  float beatScale = 0.08f;
  float beatsPerSecond = 2.5f;

  /// Share of the window left: 1 as the panel shows, 0 once `windowSeconds` of real time have
  /// passed since; the time scale does not stretch it.
  float Remaining() const;

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("fill", fill);
    refs.Need("fillImage", fillImage);
    refs.Need("prompt", prompt);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Show(float remaining);

  double openedAt_ = 0.0;  // real seconds
  float fullWidth_ = 0.0f;  // the bar's authored width, reference units
  engine::Vec3 promptScale_{1.0f};
};
