#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UIText.h"
#include "game/core/Singleton.h"

class UIResultVFX;

/// The level's screen interface: the HUD, the path error message that fades in and out when a
/// route is rejected, and the win, lose and final-hit panels the level shows at its ends.
class UIManager final : public VarnelUtility::Singleton<UIManager> {
 public:
  static constexpr float kErrorHoldSeconds = 2.0f;

  // Authored
  engine::Ref<engine::UIText> PathErrorMessage;  // authored fully transparent
  engine::Ref<engine::GameObject> HUD;
  engine::Ref<engine::GameObject> WinPanel;
  engine::Ref<engine::GameObject> LosePanel;
  engine::Ref<engine::GameObject> FinalBossPanel;

  /// Restarts the error message's fade from transparent.
  void SendPathErrorMessage();
  void BringUpLosePanel();
  /// Shows the win panel with the reward for the tile's multiplier.
  void BringUpWinPanel(std::int32_t postLevelGroundMult);
  void BringUpFinalBossUIPanel();

  engine::Routine FadeInOutErrorMessage();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("PathErrorMessage", PathErrorMessage);
    refs.Need("HUD", HUD);
    refs.Need("WinPanel", WinPanel);
    refs.Need("LosePanel", LosePanel);
    refs.Need("FinalBossPanel", FinalBossPanel);
  }

 protected:
  void Awake() override;

 private:
  engine::Ref<UIResultVFX> uiResultVfx;
};
