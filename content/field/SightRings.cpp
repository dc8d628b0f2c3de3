/*
 * Builds flat ring meshes and hangs one under each sighted chaser on the levels switched on in the
 * tuning. Each child of the chase object is a level's group, matched by index to the "levels"
 * list, and that group's children are the chasers. The rings share one glow material, but each has
 * its own mesh.
 */
#include "content/field/SightRings.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/field/FieldShapes.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AiData.h"
#include "game/ai/AiFieldOfView.h"
#include "game/arena/ShownInPathPhase.h"

namespace content {
namespace {

constexpr int kRingSegments = 72;

/// A flat ring facing up, `outer` in radius and `width` wide, `height` above its origin.
std::shared_ptr<engine::Mesh> MakeRingMesh(float outer, float width, float height) {
  // A width beyond the radius gives a full disc: outer 0.2 and width 0.3 clamp inner to 0.
  const float inner = std::max(outer - width, 0.0f);
  std::vector<engine::Vec3> positions;
  std::vector<std::uint32_t> indices;
  // One pair more than there are segments: the last repeats the first's place, so the final quad
  // (i = 71, vertices 142 to 145) needs no wrap-around.
  for (int i = 0; i <= kRingSegments; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kRingSegments;
    const float c = std::cos(angle), s = std::sin(angle);
    positions.push_back({inner * c, height, inner * s});
    positions.push_back({outer * c, height, outer * s});
  }
  for (std::uint32_t i = 0; i < kRingSegments; ++i) {
    const std::uint32_t in = 2 * i, out = 2 * i + 1, nextIn = 2 * i + 2, nextOut = 2 * i + 3;
    indices.insert(indices.end(), {in, out, nextOut, in, nextOut, nextIn});
  }
  auto mesh = std::make_shared<engine::Mesh>("SightRing");
  mesh->SetGeometry(std::move(positions), {}, {}, std::move(indices));
  return mesh;
}

}  // namespace

void BuildSightRings(engine::Scene& scene, const Tuning& rings, const AiData& chase, float groundHeight) {
  const nlohmann::json& levels = rings.List("levels", 1);
  const float width = rings.Float("width", 0.01, 5.0);
  const float lift = rings.Float("lift", 0.0, 1.0);
  const std::shared_ptr<engine::Material> material = GlowMaterial("SightRing", rings.Color("color"));
  const engine::Transform& groups = chase.transform();
  // Stops at the shorter of the two, so surplus list entries are not even type-checked.
  for (int level = 0; level < groups.ChildCount() && level < static_cast<int>(levels.size()); ++level) {
    if (!levels[static_cast<std::size_t>(level)].is_boolean()) {
      throw TuningError(rings.FileName() + ": key \"field.sightRings.levels\" must list true or false per level");
    }
    if (!levels[static_cast<std::size_t>(level)].get<bool>()) continue;
    for (engine::Transform* chaser : groups.GetChild(level)->Children()) {
      const auto* sight = chaser->gameObject().GetComponent<AiFieldOfView>();
      if (!sight) continue;
      engine::GameObject* ring = scene.CreateObject("SightRing", chaser);
      // Taking off the placement height puts the ring at groundHeight + lift while the chaser's
      // unscaled root stands at that height.
      ring->transform().localPosition = {0.0f, groundHeight + lift - AiFieldOfView::kPlacementHeight, 0.0f};
      AddRenderer(*ring, MakeRingMesh(sight->SightRange, width, 0.0f), material);
      // Must follow AddRenderer, which adds the renderer looked up here.
      ring->AddComponent<ShownInPathPhase>()->shown = ring->GetComponent<engine::MeshRenderer>();
    }
  }
}

}  // namespace content
