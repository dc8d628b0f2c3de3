#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "game/core/FieldSections.h"
#include "game/core/Singleton.h"

/// Whether the drawn route has reached the touchdown zone, and the ground highlights that show
/// how far the finger has got while drawing. The field runs along world +z; only z is compared.
class PathValidity final : public VarnelUtility::Singleton<PathValidity> {
 public:
  // Authored
  engine::Ref<engine::Transform> groundHighlightsParent;  // child i highlights section i
  engine::Ref<engine::GameObject> TouchdownHighlight;
  engine::Ref<engine::GameObject> StartHighlight;
  float startPointPassPointOnZAxis = 0.0f;  // world z of the start line
  engine::Ref<engine::Transform> TouchDown;  // the far touchdown zone, renamed at creation

  /// Set once the finger's ray met the touchdown zone; stays set until the scene reloads.
  bool PathReachedTouchDown = false;
  /// Sections of this level's field (set by the field layout).
  std::int32_t CurrentLevelGrounds = 0;
  const std::string TOUCHDOWN_OBJ_NAME = "TouchDown_FINAL_";

  /// Lights the start, section and touchdown highlights that `CurrentPoint` (a ground hit) has
  /// passed. Highlights are only switched on here.
  void CreateHighlights(engine::Vec3 CurrentPoint);
  /// Puts every highlight out (end of a stroke).
  void ClearHighlights();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("groundHighlightsParent", groundHighlightsParent);
    refs.Need("TouchdownHighlight", TouchdownHighlight);
    refs.Need("StartHighlight", StartHighlight);
    refs.Need("TouchDown", TouchDown);
  }

 protected:
  void Awake() override;
};
