/*
 * Scans one stand's active objects, then colours the heads and bodies it found. Init walks the
 * hierarchy, hands the rows to VfxManager and turns renderers and seat sets into lists of parts,
 * each with its reserved place on the sheet. ApplyColors works from those lists, so it must run
 * after Init. A colour goes to a renderer through Paint or into a seat array, and in both cases to
 * Record.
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
  // An inactive object cuts off its whole subtree, so hidden rows and spectators get neither a
  // colour nor a place in the sheet's numbering.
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
  headParts.clear();
  bodyParts.clear();
  std::vector<engine::GameObject*> objects;
  CollectActive(gameObject(), objects);

  std::vector<engine::GameObject*> rows;
  for (engine::GameObject* object : objects) {
    if (object->name != kRowName) continue;
    rows.push_back(object);
    auto* row = object->GetComponent<EnvWinAnimation>();
    if (!row) row = object->AddComponent<EnvWinAnimation>();
    VfxManager::Instance()->AddSpectator(row);
  }
  // The sheet's place of each spectator: its row's number and how many of its kind came before
  // it in that row. A renderer's row is above it; seats may stand on the row itself.
  std::vector<int> headsInRow(rows.size(), 0);
  std::vector<int> bodiesInRow(rows.size(), 0);
  // Climbs from `from` to the nearest row and reserves `taken` places there. With 3 heads already
  // counted in the row of index 2, a set of 5 seats gets texel (3, 5) and the next head starts at
  // x = 8.
  const auto texelOf = [&](engine::Transform* from, std::vector<int>& counts, float part, int taken) {
    for (engine::Transform* up = from; up; up = up->Parent()) {
      const auto row = std::find(rows.begin(), rows.end(), &up->gameObject());
      if (row == rows.end()) continue;
      const auto index = static_cast<std::size_t>(row - rows.begin());
      const engine::Vec2 texel(static_cast<float>(counts[index]), 2.0f * static_cast<float>(index) + part);
      counts[index] += taken;
      return texel;
    }
    // No row above: the negative x makes Record skip this part, while its renderer or seats are
    // still coloured.
    return engine::Vec2(-1.0f);
  };
  for (engine::GameObject* object : objects) {
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->Enabled()) {
      engine::Transform* above = object->transform().Parent();
      if (object->name == kHeadName) {
        Heads.emplace_back(renderer);
        headParts.push_back(Part{renderer, {}, 1, texelOf(above, headsInRow, 1.0f, 1)});
      }
      if (object->name == kBodyName) {
        Bodies.emplace_back(renderer);
        bodyParts.push_back(Part{renderer, {}, 1, texelOf(above, bodiesInRow, 0.0f, 1)});
      }
    }
    auto* seats = object->GetComponent<SpectatorSeats>();
    if (seats && seats->Enabled() && seats->count > 0) {
      // Sized here because ApplyColors writes by index; seat heads stay white when there are no
      // skin colours.
      seats->headColors.assign(static_cast<std::size_t>(seats->count), engine::Rgba{1.0f, 1.0f, 1.0f, 1.0f});
      seats->bodyColors = seats->headColors;
      headParts.push_back(Part{{}, seats, seats->count, texelOf(&object->transform(), headsInRow, 1.0f, seats->count)});
      bodyParts.push_back(Part{{}, seats, seats->count, texelOf(&object->transform(), bodiesInRow, 0.0f, seats->count)});
    }
  }
  headBlock = engine::MaterialPropertyBlock{};
  bodyBlock = engine::MaterialPropertyBlock{};
}

void EnvSpectators::ApplyColors() {
  const int skins = static_cast<int>(SkinColors.size());
  for (const Part& part : headParts) {
    // No skin colours on a stand with heads: an authoring fault.
    if ((!part.renderer && !part.seats) || skins == 0) continue;
    for (int i = 0; i < part.count; ++i) {
      MyHeadColor = SkinColors[static_cast<std::size_t>(engine::Random::Range(0, skins))];
      if (part.renderer) Paint(*part.renderer, headBlock, MyHeadColor);
      if (part.seats) part.seats->headColors[static_cast<std::size_t>(i)] = MyHeadColor;
      Record(MyHeadColor, part, i);
    }
  }
  for (const Part& part : bodyParts) {
    if (!part.renderer && !part.seats) continue;
    for (int i = 0; i < part.count; ++i) {
      const engine::Rgba color = BodyColors.Evaluate(engine::Random::Range(0.0f, 1.0f));
      if (part.renderer) Paint(*part.renderer, bodyBlock, color);
      if (part.seats) part.seats->bodyColors[static_cast<std::size_t>(i)] = color;
      Record(color, part, i);
    }
  }
}

void EnvSpectators::Record(engine::Rgba color, const Part& part, int i) const {
  if (!ColorSheet || part.texel.x < 0.0f) return;
  const int x = static_cast<int>(part.texel.x) + i;
  // Each row takes two texel rows, hence the factor 2: with ColorSheetFirstRow 10, a texel y of 5
  // lands on 25.
  const int y = static_cast<int>(part.texel.y) + 2 * ColorSheetFirstRow;
  // Checked per spectator, so a set that overruns the sheet is cut short, not dropped: 10 seats
  // from x = 60 on a 64-wide sheet write only the first 4.
  if (x < ColorSheet->Width() && y >= 0 && y < ColorSheet->Height()) ColorSheet->SetPixel(x, y, color);
}

// Sets all three properties on each call, since one block serves all heads and another all bodies,
// and a property left out would carry over the previous spectator's colour.
void EnvSpectators::Paint(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block, engine::Rgba color) {
  const engine::Rgba shade{color.r * kShadeOfColor, color.g * kShadeOfColor, color.b * kShadeOfColor, color.a};
  block.SetColor(engine::ShaderProperty::kColorDimSteps, color);
  block.SetColor(engine::ShaderProperty::kColor, color);
  block.SetColor(engine::ShaderProperty::kColorDim, shade);
  renderer.SetPropertyBlock(block);
}
