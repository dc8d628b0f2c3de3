/*
 * Finds a stand's rows, heads and bodies and colours the spectators at random. Awake runs Init
 * before ApplyColors, because Init fills the lists that ApplyColors walks. Each renderer list has
 * a texel list of the same order and length, so index i means the same spectator in both.
 * ApplyColors sends a colour to the renderer through Paint and to the sheet through Record.
 */
#include "game/arena/EnvSpectators.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/arena/VfxManager.h"

namespace {

/// Every object active in hierarchy at or below `root`, parents before children.
void CollectActive(engine::GameObject& root, std::vector<engine::GameObject*>& into) {
  // An inactive object cuts off its whole subtree, so nothing below it is coloured or counted.
  if (!root.ActiveInHierarchy()) return;
  into.push_back(&root);
  for (engine::Transform* child : root.transform().Children()) CollectActive(child->gameObject(), into);
}

}  // namespace

void EnvSpectators::Awake() {
  Init();
  ApplyColors();
}

void EnvSpectators::Init() {
  Heads.clear();
  Bodies.clear();
  headTexels.clear();
  bodyTexels.clear();
  std::vector<engine::GameObject*> objects;
  CollectActive(gameObject(), objects);

  std::vector<engine::GameObject*> rows;
  for (engine::GameObject* object : objects) {
    if (object->name != kRowName) continue;
    rows.push_back(object);
    auto* row = object->GetComponent<EnvWinAnimation>();
    // A row that already has the component keeps it, so calling Init again adds no second one.
    if (!row) row = object->AddComponent<EnvWinAnimation>();
    VfxManager::Instance()->AddSpectator(row);
  }
  // The sheet's place of each spectator: its row's number and how many of its kind came before
  // it in that row.
  std::vector<int> headsInRow(rows.size(), 0);
  std::vector<int> bodiesInRow(rows.size(), 0);
  const auto texelOf = [&](engine::GameObject& object, std::vector<int>& counts, float part) {
    // The climb starts at the parent, so the nearest row above wins. The third body of the second
    // row gets (2, 2), its third head (2, 3).
    for (engine::Transform* up = object.transform().Parent(); up; up = up->Parent()) {
      const auto row = std::find(rows.begin(), rows.end(), &up->gameObject());
      if (row == rows.end()) continue;
      const auto index = static_cast<std::size_t>(row - rows.begin());
      return engine::Vec2(static_cast<float>(counts[index]++), 2.0f * static_cast<float>(index) + part);
    }
    // The negative x tells Record to leave this spectator off the sheet.
    return engine::Vec2(-1.0f);
  };
  for (engine::GameObject* object : objects) {
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    // A disabled renderer takes no texel, so the spectators after it in the row move up a place.
    if (!renderer || !renderer->Enabled()) continue;
    if (object->name == kHeadName) {
      Heads.emplace_back(renderer);
      headTexels.push_back(texelOf(*object, headsInRow, 1.0f));
    }
    if (object->name == kBodyName) {
      Bodies.emplace_back(renderer);
      bodyTexels.push_back(texelOf(*object, bodiesInRow, 0.0f));
    }
  }
  headBlock = engine::MaterialPropertyBlock{};
  bodyBlock = engine::MaterialPropertyBlock{};
}

void EnvSpectators::ApplyColors() {
  const int skins = static_cast<int>(SkinColors.size());
  for (std::size_t i = 0; i < Heads.size(); ++i) {
    if (!Heads[i] || skins == 0) continue;  // no skin colours on a stand with heads: an authoring fault
    MyHeadColor = SkinColors[static_cast<std::size_t>(engine::Random::Range(0, skins))];
    Paint(*Heads[i], headBlock, MyHeadColor);
    Record(MyHeadColor, headTexels[i]);
  }
  for (std::size_t i = 0; i < Bodies.size(); ++i) {
    if (!Bodies[i]) continue;
    const engine::Rgba color = BodyColors.Evaluate(engine::Random::Range(0.0f, 1.0f));
    Paint(*Bodies[i], bodyBlock, color);
    Record(color, bodyTexels[i]);
  }
}

void EnvSpectators::Record(engine::Rgba color, engine::Vec2 texel) const {
  if (!ColorSheet || texel.x < 0.0f) return;
  const int x = static_cast<int>(texel.x);
  // A texel y of 3 with ColorSheetFirstRow 3 lands on sheet row 9.
  const int y = static_cast<int>(texel.y) + 2 * ColorSheetFirstRow;
  if (x < ColorSheet->Width() && y >= 0 && y < ColorSheet->Height()) ColorSheet->SetPixel(x, y, color);
}

void EnvSpectators::Paint(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block, engine::Rgba color) {
  // A red of 0.5 becomes 0.31 on the shaded side; alpha is not darkened.
  const engine::Rgba shade{color.r * kShadeOfColor, color.g * kShadeOfColor, color.b * kShadeOfColor, color.a};
  block.SetColor(engine::ShaderProperty::kColorDimSteps, color);
  block.SetColor(engine::ShaderProperty::kColor, color);
  block.SetColor(engine::ShaderProperty::kColorDim, shade);
  renderer.SetPropertyBlock(block);
}
