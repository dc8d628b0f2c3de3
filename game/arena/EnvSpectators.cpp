#include "game/arena/EnvSpectators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/arena/VfxManager.h"

namespace {

/// Every object active in hierarchy at or below `root`, parents before children.
void CollectActive(engine::GameObject& root, std::vector<engine::GameObject*>& into) {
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
  std::vector<engine::GameObject*> objects;
  CollectActive(gameObject(), objects);

  for (engine::GameObject* object : objects) {
    if (object->name != kRowName) continue;
    auto* row = object->GetComponent<EnvWinAnimation>();
    if (!row) row = object->AddComponent<EnvWinAnimation>();
    VfxManager::Instance()->AddSpectator(row);
  }
  for (engine::GameObject* object : objects) {
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->Enabled()) continue;
    if (object->name == kHeadName) Heads.emplace_back(renderer);
    if (object->name == kBodyName) Bodies.emplace_back(renderer);
  }
  headBlock = engine::MaterialPropertyBlock{};
  bodyBlock = engine::MaterialPropertyBlock{};
}

void EnvSpectators::ApplyColors() {
  const int skins = static_cast<int>(SkinColors.size());
  for (const engine::Ref<engine::MeshRenderer>& head : Heads) {
    if (!head || skins == 0) continue;  // no skin colours on a stand with heads: an authoring fault
    MyHeadColor = SkinColors[static_cast<std::size_t>(engine::Random::Range(0, skins))];
    Paint(*head, headBlock, MyHeadColor);
  }
  for (const engine::Ref<engine::MeshRenderer>& body : Bodies) {
    if (!body) continue;
    Paint(*body, bodyBlock, BodyColors.Evaluate(engine::Random::Range(0.0f, 1.0f)));
  }
}

void EnvSpectators::Paint(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block, engine::Rgba color) {
  const engine::Rgba shade{color.r * kShadeOfColor, color.g * kShadeOfColor, color.b * kShadeOfColor, color.a};
  block.SetColor(engine::ShaderProperty::kColorDimSteps, color);
  block.SetColor(engine::ShaderProperty::kColor, color);
  block.SetColor(engine::ShaderProperty::kColorDim, shade);
  renderer.SetPropertyBlock(block);
}
