#pragma once
#include <vector>

#include "engine/camera/CameraNoiseStage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "game/finalhit/AiBoss.h"

/// The shot's impact as the player feels it: a short white flash over the screen, a shake of
/// the boss's cameras that dies away, and the sound "Hit". Watches the boss after the frame's
/// updates and fires once, in the frame he is hit.
class ImpactFeedback final : public engine::Component {
 public:
  static constexpr const char* kHitSound = "Hit";

  // Authored
  engine::Ref<AiBoss> boss;
  /// A full-screen white image's group, alpha 0 until the hit.
  engine::Ref<engine::CanvasGroup> flash;
  /// The shakes of the cameras that show the hit, silent (gain 0) until it.
  std::vector<engine::Ref<engine::CameraNoiseStage>> shakes;
  float flashAlpha = 0.75f;
  float flashSeconds = 0.2f;   // real seconds for the flash to fade
  float shakeGain = 1.0f;      // the shakes' gain at the hit
  float shakeSeconds = 0.5f;   // game seconds for the shake to die away

  /// True from the frame of the hit on.
  bool Fired() const { return fired_; }
  /// The shakes' gain now: `shakeGain` at the hit, falling linearly to 0 over `shakeSeconds`.
  float ShakeGain() const;

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("boss", boss);
    refs.Need("flash", flash);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetShake(float gain);

  bool fired_ = false;
  float shakeLeft_ = 0.0f;  // game seconds
  engine::TweenHandle fade_;
};
