#include "content/scene/LayerPlan.h"

#include <map>
#include <set>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MessageText.h"

namespace content {

void ApplyLayerNames(engine::Scene& scene, const Tuning& tuning) {
  // From 1: layer 0 is the scene's own "Default", where balls and triggers live and which meets
  // everything; a runner, turf or border put there could never be caught, stood on or kept in.
  for (const auto& [name, number] : tuning.DistinctInts("layers", 1, engine::Scene::kLayerCount - 1)) {
    scene.SetLayerName(number, name);
  }
}

// Pairs that meet cost the physics a check on every step and can only surprise: a sight sphere
// brushing a ball, two chasers' animated bodies pushing on each other, the runner's fallen
// limbs fighting his own body capsule. So the plan lets through only what the game uses:
// - a chaser's bodies ("AiChar") touch only the runner ("PlayerChar"): that touch is the catch;
// - a chaser's sight sphere ("AiSight") overlaps only the runner's parts, among them his pelvis;
// - the sideline borders ("Border") meet nothing: only the runner's border probe, a ray, finds
//   them, and rays go by their own layer masks;
// - the runner's parts do not meet each other: his body capsule stays where he ran while his
//   ragdoll falls out of it, and a chaser's pelvis on "PlayerChar" after a lunge catches no one;
// - once caught, his ragdoll and gear ("FallenChar") meet neither the chasers nor his own parts:
//   a chaser's body snapping from his dive back to his stance would plough through the fallen
//   runner and fling him off the field.
// The turf, the touchdown trigger and the balls ("Ground", "Default") and the tiles stay open to
// whatever falls on or runs through them.

namespace {

int LayerNamed(const engine::Scene& scene, const Tuning& physics, const std::string& name, const std::string& key) {
  const int layer = scene.NameToLayer(name);
  if (layer < 0) {
    throw TuningError(physics.FileName() + ": key " + engine::QuoteForMessage("physics." + key) + " names " +
                      engine::QuoteForMessage(name) + ", which is not a layer of \"layers\"");
  }
  return layer;
}

std::string NameIn(const nlohmann::json& entry, const Tuning& physics, const std::string& key) {
  if (!entry.is_string()) {
    throw TuningError(physics.FileName() + ": key " + engine::QuoteForMessage("physics." + key) + " must list layer names");
  }
  return entry.get<std::string>();
}

}  // namespace

void ApplyLayerPlan(engine::Scene& scene, const Tuning& physics) {
  engine::PhysicsWorld& world = scene.GetSystem<engine::PhysicsWorld>();

  // Each restricted layer and the layers it may meet.
  std::map<int, std::set<int>> only;
  const Tuning meetOnly = physics.Child("meetOnly");
  if (!meetOnly.Node().is_object()) throw TuningError(physics.FileName() + ": key \"physics.meetOnly\" must be an object");
  for (const auto& [name, partners] : meetOnly.Node().items()) {
    const std::string key = "meetOnly." + name;
    std::set<int>& allowed = only[LayerNamed(scene, physics, name, key)];
    for (const nlohmann::json& partner : meetOnly.List(name, 0)) {
      allowed.insert(LayerNamed(scene, physics, NameIn(partner, physics, key), key));
    }
  }
  for (const auto& [layer, allowed] : only) {
    for (const int partner : allowed) {
      const auto other = only.find(partner);
      if (other != only.end() && !other->second.contains(layer)) {
        throw TuningError(physics.FileName() + ": keys \"physics.meetOnly\" disagree: " +
                          engine::QuoteForMessage(scene.LayerToName(layer)) + " lists " +
                          engine::QuoteForMessage(scene.LayerToName(partner)) + ", which does not list it back");
      }
    }
    for (int partner = 0; partner < engine::Scene::kLayerCount; ++partner) {
      if (!allowed.contains(partner)) world.SetLayersCollide(layer, partner, false);
    }
  }

  const nlohmann::json& apart = physics.List("apart", 0);
  for (const nlohmann::json& pair : apart) {
    if (!pair.is_array() || pair.size() != 2) {
      throw TuningError(physics.FileName() + ": key \"physics.apart\" must list pairs of layer names");
    }
    world.SetLayersCollide(LayerNamed(scene, physics, NameIn(pair[0], physics, "apart"), "apart"),
                           LayerNamed(scene, physics, NameIn(pair[1], physics, "apart"), "apart"), false);
  }
}

}  // namespace content
