#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"

/// The HUD's count of the balls collected on the way, which decide the final hit's force: the
/// number, a "+1" that pops up and fades at each pickup, and the sound "BallPickup". Follows
/// BallScaler's count after the frame's updates. The pop runs in real seconds, so a pickup in
/// slow motion pops as quickly as any other.
class BallCounter final : public engine::Component {
 public:
  static constexpr const char* kPickupSound = "BallPickup";

  // Authored
  engine::Ref<engine::UIText> count;
  /// The "+1": its object's scale pops, its group fades; hidden (alpha 0) between pickups.
  engine::Ref<engine::CanvasGroup> pop;
  float popGrowSeconds = 0.2f;   // real seconds from small to full size
  float popHoldSeconds = 0.35f;  // real seconds shown at full size
  float popFadeSeconds = 0.3f;   // real seconds to fade out

  /// The count shown now.
  int Shown() const { return shown_; }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("count", count);
    refs.Need("pop", pop);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Routine Pop();

  int shown_ = 0;
  engine::TweenHandle grow_;
  engine::TweenHandle fade_;  // a fade still running would dim the next pop
};
