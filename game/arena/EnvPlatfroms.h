#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

/// One set of spectator stands around the field, placed at level start: a line of side stands
/// along each long side, from level with the near (orange) touchdown zone towards the far end,
/// one stand per `HeightSpace`, and a row of end stands behind the near zone, one per
/// `WidthSpace`. The number of side stands follows the field's sections; `ExtraOffset` and
/// `ExtraHeight` set this set apart, so a low near set and a higher one farther out can line the
/// field together. Stands are children of this set's object; placing again replaces them.
class EnvPlatfroms final : public engine::Component {
 public:
  /// World x of the right side stands before ExtraOffset (the left ones mirror it).
  static constexpr float kSideStandX = 30.0f;
  /// The end row's first stand lies this far left of the near zone, the row this far behind it.
  static constexpr float kEndRowStartLeft = 20.0f;
  static constexpr float kEndRowBehind = 15.0f;

  // Authored
  /// Extra distance of this set's stands outward from the field, world units.
  float ExtraOffset = 0.0f;
  /// Height of this set's stands above the near touchdown zone, world units.
  float ExtraHeight = 0.0f;
  /// The side stand: faces its local -x, so the right side (unturned) faces the field.
  engine::ObjectTemplate PlatfromA;
  /// The end stand; turned 90 degrees about the vertical it faces the field from behind the zone.
  engine::ObjectTemplate PlatfromB;
  /// Spacing of side stands along the field (world z).
  float HeightSpace = 20.0f;
  /// Number of end stands (a fraction rounds up: i runs while i < WidthSize).
  float WidthSize = 0.0f;
  /// Spacing of end stands across the field (world x).
  float WidthSpace = 20.0f;

  /// Side stands per side; set by PlaceSpectators.
  float HeightSize = 0.0f;
  /// Origin of the row being placed: the near zone raised by ExtraHeight, x (and z) per row.
  engine::Vec3 HorizPlacementStartPos{0.0f};

  /// Places this set's stands for a field of `count` sections around the near zone
  /// `orangeTouchDown`. `blueTouchDown` (the last tile) is not needed by the layout.
  void PlaceSpectators(int count, engine::Transform* orangeTouchDown, engine::Transform* blueTouchDown);
  void RightPlacement();
  void LeftPlacement();
  void BackPlacements(engine::Transform* orangeTransform);

  /// Side stands per side for a field of `count` sections: 4 for 4, else one fewer than count.
  static int SideStandsFor(int count);

 private:
  void PlaceSideLine(float x, float yawDegrees);
  int PlaceRow(const engine::ObjectTemplate& stand, engine::Vec3 step, float count, float yawDegrees);

  std::vector<engine::Ref<engine::GameObject>> stands_;
  int sideStandsPlaced_ = 0;
  int endStandsPlaced_ = 0;
};
