#pragma once
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

// A service that starts once per run of the game and lives through every scene reload: the first
// one made claims the part and survives; a copy arriving with a reloaded scene removes its own
// object and does nothing else, so nothing it starts is started twice. T keeps the claim in
// `bool survivingInstance_` and grants these functions access.

namespace services_detail {

/// The T that claimed the part in `scene`, or null.
template <class T>
T* FindSurvivingInstance(const engine::Scene& scene) {
  for (T* found : scene.FindObjectsOfType<T>(true)) {
    if (found->survivingInstance_) return found;
  }
  return nullptr;
}

/// Called from T's Awake: true when `self` now holds the part (its object survives reloads);
/// false when another T already does (then `self`'s object goes at the end of the frame).
template <class T>
bool ClaimSurvivingInstance(T& self) {
  if (FindSurvivingInstance<T>(self.scene())) {
    self.Destroy(&self.gameObject());
    return false;
  }
  self.survivingInstance_ = true;
  self.gameObject().SetSurvivesReload(true);
  return true;
}

}  // namespace services_detail
