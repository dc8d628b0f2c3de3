/*
 * Sets up a scene's parts, keeps its table of layer names and takes in the survivors of the scene
 * it replaces. Bad layer numbers and unknown names give -1, an empty name or no bit rather than an
 * error.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, int buildIndex, std::string name)
    : runtime_(runtime),
      buildIndex_(buildIndex),
      name_(std::move(name)),
      scheduler_(runtime.clock),
      registry_(*this),
      objects_(*this) {
  layers_[0] = "Default";
}

Scene::~Scene() = default;

void Scene::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  layers_[static_cast<std::size_t>(layer)] = std::move(name);
}

int Scene::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (layers_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view Scene::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return {};
  return layers_[static_cast<std::size_t>(layer)];
}

std::uint32_t Scene::LayerMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Keeps the -1 of an unknown name out of the shift; layers 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Scene::AdoptSurvivorsOf(Scene& from) {
  // SurvivingRoots returns its own list, so Adopt can take roots out of the old store during the
  // loop.
  for (GameObject* survivor : from.objects_.SurvivingRoots()) {
    objects_.Adopt(from.objects_, *survivor, [&](Component& moved) {
      from.scheduler_.MoveOwnerTo(&moved, scheduler_);
      registry_.TakeServicesOf(from.registry_, moved);
    });
  }
}

}  // namespace engine
