#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "engine/ui/UIImage.h"
#include "game/core/Singleton.h"

/// Shows or hides one UI image on request, for the scene's own controls and animation events.
class UIDrawBox final : public VarnelUtility::Singleton<UIDrawBox> {
 public:
  // Authored
  engine::Rgba ActionModeColor;  // kept for the scene; nothing reads it
  engine::Rgba SwipeModeColor;   // kept for the scene; nothing reads it

  void EnableBox();
  void DisableBox();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::UIImage> DrawBoxImage;
};
