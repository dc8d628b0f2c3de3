#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/TileRowCameraTarget.h"

/// Keeps the tiles' numbers in the boss's lane: the row is far wider than a portrait screen, and
/// a number in the middle of a tile is off the picture when he lines up near a sideline. While he
/// stands (before the hit) each tile's number is placed `laneOffset` from his line towards the
/// row's centre, so it appears beside him, not under him, as he slides over it; kept
/// `edgeMargin` inside the tile's ends. The cameras' target is told where the numbers stand.
/// The tiles are hidden until he passes, so nobody sees a number move.
class TileLabelLane final : public engine::Component {
 public:
  // Authored
  engine::Ref<AiBoss> boss;
  engine::Ref<TileRowCameraTarget> cameraTarget;
  /// World x of the row's centre line.
  float rowCentreX = 0.0f;
  /// World units from his line to the numbers'.
  float laneOffset = 4.5f;
  /// World units kept between a number's centre and its tile's end.
  float edgeMargin = 4.0f;

  /// World x where the numbers stand for a boss standing at `bossX`.
  float LaneX(float bossX) const;

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("boss", boss);
    refs.Need("cameraTarget", cameraTarget);
  }

 protected:
  void LateUpdate() override;

 private:
  void PlaceNumbers(float laneX);

  bool placed_ = false;
  float placedFor_ = 0.0f;  // the boss's x the numbers were placed for
};
