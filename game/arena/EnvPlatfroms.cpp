/*
 * Rebuilds one set of stands as three rows: right, left, then behind the near zone. The rows share
 * one origin, HorizPlacementStartPos, which each adjusts before PlaceRow steps along from it.
 * PlaceSpectators sets that origin and the side count, so the row methods rely on it having run.
 * Without a near zone the old stands stay.
 */
#include "game/arena/EnvPlatfroms.h"

#include "engine/core/Scene.h"
#include "engine/platform/GameEvents.h"

namespace {
constexpr float kLeftYaw = 180.0f;
constexpr float kEndYaw = 90.0f;
}  // namespace

// Field sizes 4, 6 and 8 give 4, 5 and 7 stands; a count of 1 gives none.
int EnvPlatfroms::SideStandsFor(int count) { return count == 4 ? 4 : count - 1; }

void EnvPlatfroms::PlaceSpectators(int count, engine::Transform* orangeTouchDown, engine::Transform* /*blueTouchDown*/) {
  if (!orangeTouchDown) return;  // an authoring fault: the stands line up on the near zone
  for (const engine::Ref<engine::GameObject>& stand : stands_) {
    if (stand) Destroy(stand.Get());
  }
  stands_.clear();
  HeightSize = static_cast<float>(SideStandsFor(count));
  HorizPlacementStartPos = orangeTouchDown->Position() + engine::Vec3(0.0f, ExtraHeight, 0.0f);
  // Both side rows take their z from the near zone, so they come before BackPlacements, which
  // overwrites it.
  RightPlacement();
  LeftPlacement();
  BackPlacements(orangeTouchDown);
  engine::GameEvents::Emit("StandsPlaced",
                           {{"set", gameObject().name}, {"side", sideStandsPlaced_}, {"end", endStandsPlaced_}});
}

void EnvPlatfroms::RightPlacement() { PlaceSideLine(ExtraOffset + kSideStandX, 0.0f); }

void EnvPlatfroms::LeftPlacement() { PlaceSideLine(-kSideStandX - ExtraOffset, kLeftYaw); }

void EnvPlatfroms::PlaceSideLine(float x, float yawDegrees) {
  HorizPlacementStartPos.x = x;
  sideStandsPlaced_ = PlaceRow(PlatfromA, {0.0f, 0.0f, HeightSpace}, HeightSize, yawDegrees);
}

void EnvPlatfroms::BackPlacements(engine::Transform* orangeTransform) {
  const engine::Vec3 zone = orangeTransform->Position();
  // With the zone at x 0, WidthSpace 20 and WidthSize 3, the stands land at x -20, 0 and 20.
  HorizPlacementStartPos.x = zone.x - kEndRowStartLeft;
  HorizPlacementStartPos.z = zone.z - kEndRowBehind - ExtraOffset;
  endStandsPlaced_ = PlaceRow(PlatfromB, {WidthSpace, 0.0f, 0.0f}, WidthSize, kEndYaw);
}

int EnvPlatfroms::PlaceRow(const engine::ObjectTemplate& stand, engine::Vec3 step, float count, float yawDegrees) {
  if (!stand) return 0;
  const engine::Quat rotation = engine::AngleAxis(yawDegrees, {0.0f, 1.0f, 0.0f});
  int placed = 0;
  for (int i = 0; static_cast<float>(i) < count; ++i) {
    const engine::Vec3 at = HorizPlacementStartPos + step * static_cast<float>(i);
    engine::GameObject* made = scene().Instantiate(stand, &transform(), at, rotation);
    if (!made) continue;
    stands_.emplace_back(made);
    ++placed;
  }
  return placed;
}
