#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorGradient.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FieldSections.h"

class EnvPlatfroms;
class PostLevelGroundMult;

/// Sizes the field for the level: 4, 6 or 8 ten-unit sections for levels 1, 2 and 3. Stretches
/// the surface and its turf, numbers and places the sections, moves the far touchdown zone to the
/// field's end and lays the hidden row of 70 multiplier tiles beyond it, coloured from
/// `postLevelGradient`. Runs once, at level start, when the level manager calls FixTransforms.
class EnvPlayground final : public engine::Component {
 public:
  /// Tiles in the row beyond the far touchdown zone, whatever the level.
  static constexpr int kPostLevelTileCount = 70;
  /// Gradient position step per tile: the gradient spans tiles x1 to x21, the rest take its end.
  static constexpr float kGradientStepPerTile = 0.05f;
  /// The section numbers' local x under NumbersParent: the first one's, and the step between.
  static constexpr float kFirstNumberX = 3.81f;
  static constexpr float kNumberSpacingX = 2.5f;
  /// The first tile's centre lies this far beyond the far zone's centre, per unit of the zone's
  /// local x scale, plus kTileGap.
  static constexpr float kTouchdownDepthPerScale = 7.05f;
  /// One tile's length along the row per unit of its local x scale; tiles are kTileGap apart.
  static constexpr float kTileLengthPerScale = 9.5f;
  static constexpr float kTileGap = 1.0f;
  /// The turf's local x scale of one section.
  static constexpr float DefaultPartScale = 1.0f;

  // Authored
  engine::ColorGradient postLevelGradient;
  /// The surface's material; its "_MainTex" is tiled once per section.
  std::shared_ptr<engine::Material> playground_MAT;
  /// The surface, turned so its local x runs along the field; local x scale = sections.
  engine::Ref<engine::Transform> playground;
  /// One child per possible section (at least 8), each carrying a text mesh.
  engine::Ref<engine::Transform> NumbersParent;
  /// The far touchdown zone: the runner's goal.
  engine::Ref<engine::Transform> blueTouchdown;
  /// The touchdown zone behind the runner's start.
  engine::Ref<engine::Transform> orangeTouchdown;
  /// The two sets of spectator stands, placed around the field once the tiles are laid.
  engine::Ref<EnvPlatfroms> frontPlatforms;
  engine::Ref<EnvPlatfroms> backPlatforms;
  /// One child per possible section (at least 8); path validity lights them.
  engine::Ref<engine::Transform> HighlightsParent;
  /// One multiplier tile: PostLevelGroundMult, mesh renderer and collider on its root, a text
  /// mesh below it.
  engine::ObjectTemplate PostLevelPrefab;

  /// The last local scale given to `playground`.
  engine::Vec3 tempScale{1.0f};
  /// The tiles' renderers in tile order (x1 first); rebuilt at level start.
  std::vector<engine::Ref<engine::MeshRenderer>> postLevelRenderers;
  /// The colour overrides last applied to a tile.
  engine::MaterialPropertyBlock postLevelBlock;

  /// Lays the field out for level 1, 2 or 3; any other level leaves the field as authored and
  /// builds no tiles.
  void FixTransforms(int levelIndex);
  void SendCount(int Count);
  void ScaleGround(int partsCount);
  void FixNumbers(int partsCount);
  void FixHighlights(int partsCount);
  void FixPostLevel(int Count, engine::Vec3 firstSectionPosition);

  /// The tiles built at level start, x1 first (absent ones read null after a reload).
  const std::vector<engine::Ref<PostLevelGroundMult>>& PostLevelTiles() const { return postLevelTiles_; }

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("playground", playground);
    refs.Need("NumbersParent", NumbersParent);
    refs.Need("blueTouchdown", blueTouchdown);
    refs.Need("orangeTouchdown", orangeTouchdown);
    refs.Need("HighlightsParent", HighlightsParent);
  }

 private:
  std::vector<engine::Ref<PostLevelGroundMult>> postLevelTiles_;
};
