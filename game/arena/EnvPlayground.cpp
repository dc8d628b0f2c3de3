/*
 * Fits the field to its section count and rebuilds what lies beyond it. FixTransforms turns a
 * level into a count, and SendCount passes it through the steps. ScaleGround works out the far
 * zone's place from the surface and hands it to FixPostLevel, which moves the zone first, since
 * the tiles and the boss take their places from it. Tiles and renderers are kept in two lists
 * matched by index.
 */
#include "game/arena/EnvPlayground.h"

#include <string>

#include "engine/platform/GameEvents.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "game/arena/EnvPlatfroms.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/finalhit/AiBoss.h"
#include "game/path/PathValidity.h"

namespace {

// The far zone's centre lies half its depth beyond the field's end.
constexpr float kFarZoneCentreBeyondFieldEnd = 9.0f;
// The boss's place beyond the far zone's centre, world units along z.
constexpr float kBossBeyondTouchdown = 6.0f;

/// "01" .. "09", then "10" and on.
std::string SectionLabel(int number) {
  std::string label = std::to_string(number);
  if (number <= 9) label.insert(label.begin(), '0');
  return label;
}

std::string TileLabel(int mult) { return "\u00D7" + std::to_string(mult); }

}  // namespace

void EnvPlayground::FixTransforms(int levelIndex) {
  if (levelIndex < 1 || levelIndex > 3) return;
  SendCount(2 * levelIndex + 2);
}

void EnvPlayground::SendCount(int Count) {
  ScaleGround(Count);
  FixNumbers(Count);
  FixHighlights(Count);
  PathValidity::Instance()->CurrentLevelGrounds = Count;
  engine::GameEvents::Emit("FieldLaidOut",
                           {{"sections", Count}, {"touchdownZ", blueTouchdown ? blueTouchdown->Position().z : 0.0f}});
}

void EnvPlayground::ScaleGround(int partsCount) {
  const float parts = static_cast<float>(partsCount);
  if (playground) {
    playground->localScale.x = parts;
    tempScale = playground->localScale;
    // Half the field less half a section keeps the first section's centre at local z 0, however
    // long the field: 4 sections give 20 - 5 = 15, so the surface runs from -5 to 35.
    playground->localPosition.z = kSectionLength / 2.0f * parts - kSectionLength / 2.0f;
  }
  if (playground_MAT) playground_MAT->SetTextureScale(engine::ShaderProperty::kMainTex, {parts, 1.0f});
  if (!blueTouchdown) return;
  const float playgroundZ = playground ? playground->localPosition.z : 0.0f;
  const engine::Vec3 zone = blueTouchdown->localPosition;
  // With 4 sections, centre 15 plus half length 20 plus 9 puts the zone at local z 44; its x and y
  // stay as they were.
  FixPostLevel(partsCount,
               {zone.x, zone.y, playgroundZ + kSectionLength / 2.0f * parts + kFarZoneCentreBeyondFieldEnd});
}

void EnvPlayground::FixNumbers(int partsCount) {
  if (!NumbersParent) return;
  for (int index = 0; index < partsCount; ++index) {
    engine::Transform* number = NumbersParent->GetChild(index);
    if (!number) break;  // an authoring fault: fewer numbers than sections
    number->gameObject().SetActive(true);
    // The numbers run towards smaller x: 3.81, 1.31, -1.19 and so on.
    number->localPosition.x = kFirstNumberX - kNumberSpacingX * static_cast<float>(index);
    if (auto* label = number->gameObject().GetComponentInChildren<engine::TextMesh>(true)) {
      label->text = SectionLabel(index + 1);
    }
  }
}

void EnvPlayground::FixHighlights(int partsCount) {
  if (!HighlightsParent) return;
  for (int index = 0; index < partsCount; ++index) {
    engine::Transform* highlight = HighlightsParent->GetChild(index);
    if (!highlight) break;
    highlight->localPosition.z = kSectionLength * static_cast<float>(index);
  }
}

void EnvPlayground::FixPostLevel(int Count, engine::Vec3 firstSectionPosition) {
  // Laid out again, the field replaces its row instead of stacking a second one on it.
  for (const engine::Ref<PostLevelGroundMult>& tile : postLevelTiles_) {
    // The whole tile object goes, not just its component.
    if (tile) Destroy(&tile->gameObject());
  }
  postLevelRenderers.clear();
  postLevelTiles_.clear();
  postLevelBlock = engine::MaterialPropertyBlock{};
  // The old row is already cleared here, so without a zone or a template the field has no tiles.
  if (!blueTouchdown || !PostLevelPrefab) return;

  blueTouchdown->localPosition = firstSectionPosition;
  engine::Transform* row = blueTouchdown->Parent();
  // With the zone at z 44 and x scale 1, the first tile lies at 44 + 7.05 + 1 = 52.05; at tile
  // scale 1 the next is 10.5 further on.
  engine::Vec3 position = blueTouchdown->localPosition +
                          engine::Vec3(0.0f, 0.0f, kTouchdownDepthPerScale * blueTouchdown->localScale.x + kTileGap);
  for (int mult = 1; mult <= kPostLevelTileCount; ++mult) {
    // Sharing the zone's parent keeps the tiles' local positions in the same space as the zone's.
    engine::GameObject* tile = Instantiate(PostLevelPrefab, row);
    auto* ground = tile ? tile->GetComponent<PostLevelGroundMult>() : nullptr;
    if (!ground) break;  // a template without its tile component is an authoring fault
    tile->transform().localPosition = position;
    if (auto* label = tile->GetComponentInChildren<engine::TextMesh>(true)) label->text = TileLabel(mult);
    ground->Mult = mult;
    tile->name = "PostLevel_" + std::to_string(mult);
    postLevelTiles_.emplace_back(ground);
    // Added even when null, so index i stays the tile of multiplier i + 1 in both lists.
    postLevelRenderers.emplace_back(tile->GetComponent<engine::MeshRenderer>());
    // The next tile follows this one by this one's own length and a gap.
    position.z += kTileLengthPerScale * tile->transform().localScale.x + kTileGap;
  }

  engine::Transform* lastTile = postLevelTiles_.empty() ? nullptr : &postLevelTiles_.back()->transform();
  for (EnvPlatfroms* stands : {frontPlatforms.Get(), backPlatforms.Get()}) {
    if (stands) stands->PlaceSpectators(Count, orangeTouchdown.Get(), lastTile);
  }

  // The boss waits at the back of the far zone, at his own height, in front of the first tile.
  if (AiBoss* boss = AiBoss::Existing()) {
    // World positions are used because the boss need not share the zone's parent; his own height
    // is put back, so just x and z change.
    const engine::Vec3 zone = blueTouchdown->Position();
    const float height = boss->transform().Position().y;
    boss->transform().SetPosition({zone.x, height, zone.z + kBossBeyondTouchdown});
  }

  for (std::size_t i = 0; i < postLevelRenderers.size(); ++i) {
    // Tile index 10 reads the gradient at 0.5, index 20 at 1.
    const engine::Rgba color = postLevelGradient.Evaluate(static_cast<float>(i) * kGradientStepPerTile);
    postLevelBlock.SetColor(engine::ShaderProperty::kColor, color);
    postLevelBlock.SetColor(engine::ShaderProperty::kColorDim, color);
    if (engine::MeshRenderer* renderer = postLevelRenderers[i].Get()) renderer->SetPropertyBlock(postLevelBlock);
  }
}
