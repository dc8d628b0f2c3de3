// The football's shape and its leather-and-laces look.
#include <cmath>
#include <vector>

#include "content/characters/HumanoidRig.h"
#include "content/characters/LoftMesh.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

constexpr float kWidthOverLength = 0.6f;
constexpr int kRings = 10;
constexpr int kSegments = 12;
// The lofted ball's u runs round its long axis from its underside; the laces lie along the top.
constexpr float kLacesU = 0.5f;
constexpr int kTexels = 64;

}  // namespace

std::shared_ptr<engine::Mesh> MakeFootballMesh(float length) {
  if (!(length > 0.0f)) {
    engine::Log::Warning("a football needs a positive length; made 0.3 long");
    length = 0.3f;
  }
  const float half = length * 0.5f;
  const float radius = half * kWidthOverLength;
  std::vector<LoftRing> rings;
  for (int i = 0; i <= kRings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kRings);
    // Fuller than an ellipse in the middle and pointed at the tips.
    const float r = i == 0 || i == kRings ? 0.0f : radius * std::pow(std::sin(t * 3.14159265f), 0.75f);
    rings.push_back({-half + t * length, r, r});
  }
  auto mesh = MakeLoftMesh(rings, kSegments);
  mesh->name = "Football";
  // Laid along z, with the top of the loft (its -z side) turned up.
  RotateMesh(*mesh, engine::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));
  return mesh;
}

std::shared_ptr<engine::Material> MakeFootballMaterial() {
  const engine::Rgba leather = engine::Rgba::FromBytes(140, 70, 32);
  const engine::Rgba lace{1.0f, 1.0f, 1.0f, 1.0f};
  auto texture = std::make_shared<engine::Texture>(kTexels, kTexels, leather);
  texture->smooth = true;
  const int centre = static_cast<int>(kLacesU * kTexels);
  // One seam along the middle third of the ball and short stitches across it.
  texture->FillRect(centre - 1, kTexels * 3 / 10, 2, kTexels * 4 / 10, lace);
  for (int stitch = 0; stitch < 6; ++stitch) {
    texture->FillRect(centre - 4, kTexels * 3 / 10 + 2 + stitch * 4, 8, 2, lace);
  }
  auto material = engine::Material::Toon("Football", {1, 1, 1, 1}, {0.6f, 0.6f, 0.62f, 1}, {0.8f, 0.8f, 0.8f, 1});
  material->SetTexture("_MainTex", texture);
  return material;
}

}  // namespace content
