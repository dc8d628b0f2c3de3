#include "content/field/PostLevelTileTemplate.h"

#include "content/field/FieldShapes.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/PostLevelGroundMult.h"

namespace content {

namespace {
constexpr float kTileTopHeight = 0.02f;    // above the zone's level, clear of the apron below
constexpr float kLabelHeight = 0.03f;      // above the tile's top
}  // namespace

engine::ObjectTemplate MakePostLevelTileTemplate(const Tuning& tiles, int tileLayer) {
  // The tile's length along the row is what the layout's pitch assumes at scale 1.
  const engine::Vec3 size{tiles.Float("width", 1.0f, 200.0f), tiles.Float("thickness", 0.01f, 5.0f),
                          EnvPlayground::kTileLengthPerScale};
  const engine::Rgba band = tiles.Color("band");
  const Tuning label = tiles.Child("label");
  const float labelSize = label.Float("size", 0.1, 20.0);
  const engine::Rgba labelColor = label.Color("color");

  auto mesh = MakeSlabMesh(size, kTileTopHeight);
  // White until the layout's property block gives each tile its colour.
  auto material = engine::Material::Toon("PostLevelTile", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, band);

  engine::ObjectTemplate tile;
  tile.name = "PostLevel";
  tile.build = [=](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject* root = scene.CreateObject("PostLevel", parent);
    root->layer = tileLayer;
    AddRenderer(*root, mesh, material);
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->size = size;
    collider->center = {0.0f, kTileTopHeight - size.y / 2.0f, 0.0f};
    root->AddComponent<PostLevelGroundMult>();

    engine::GameObject* text = scene.CreateObject("Label", &root->transform());
    text->layer = tileLayer;
    text->transform().localPosition = {0.0f, kTileTopHeight + kLabelHeight, 0.0f};
    text->transform().localRotation = FlatTextRotation();
    auto* textMesh = text->AddComponent<engine::TextMesh>();
    textMesh->text = "\u00D71";
    textMesh->characterSize = labelSize;
    textMesh->color = labelColor;
    return *root;
  };
  return tile;
}

}  // namespace content
