#include "content/characters/FigureMeshes.h"

#include <initializer_list>
#include <vector>

#include "content/characters/HumanoidProportions.h"
#include "content/characters/LoftMesh.h"
#include "engine/render/ProceduralMeshes.h"

namespace content {

namespace {

// Few segments: the figures are small on a phone screen and there are a dozen of them.
constexpr int kSegments = 10;

std::shared_ptr<engine::Mesh> Loft(const char* name, std::initializer_list<LoftRing> rings, int segments = kSegments) {
  auto mesh = MakeLoftMesh(std::vector<LoftRing>(rings), segments);
  mesh->name = name;
  return mesh;
}

/// A limb hanging down its bone's -y from the joint, `length` long, round in section.
std::shared_ptr<engine::Mesh> Limb(const char* name, float length, float top, float middle, float bottom) {
  return Loft(name, {{-length - bottom * 0.6f, 0, 0},
                     {-length, bottom, bottom},
                     {-length * 0.45f, middle, middle},
                     {0.0f, top, top},
                     {top * 0.7f, 0, 0}});
}

std::shared_ptr<engine::Mesh> FaceGuardBars() {
  auto mesh = std::make_shared<engine::Mesh>("FaceGuard");
  constexpr float bar = 0.02f;
  mesh->Append(*engine::MakeBoxMesh({0.19f, bar, bar}), {0.0f, 0.085f, 0.152f});
  mesh->Append(*engine::MakeBoxMesh({0.21f, bar, bar}), {0.0f, 0.13f, 0.148f});
  mesh->Append(*engine::MakeBoxMesh({bar, 0.065f, bar}), {0.0f, 0.105f, 0.155f});
  for (float side : {-1.0f, 1.0f}) {
    mesh->Append(*engine::MakeBoxMesh({bar, bar, 0.09f}), {side * 0.1f, 0.11f, 0.11f});
  }
  return mesh;
}

FigureMeshes Build() {
  using namespace proportions;
  FigureMeshes m;
  m.shorts = Loft("Shorts", {{-0.15f, 0, 0},
                             {-0.12f, 0.14f, 0.10f},
                             {-0.02f, 0.175f, 0.12f},
                             {0.08f, 0.17f, 0.115f},
                             {0.17f, 0.15f, 0.10f}});
  // A V from the waist to broad shoulders; the pads sit over the top.
  m.torso = Loft("Torso", {{-0.03f, 0.15f, 0.10f},
                           {0.08f, 0.16f, 0.105f},
                           {0.2f, 0.2f, 0.125f},
                           {0.3f, 0.215f, 0.13f},
                           {0.36f, 0.18f, 0.11f},
                           {0.40f, 0.07f, 0.06f},
                           {0.42f, 0, 0}});
  const float face = 0.15f;  // height of the face's centre above the neck
  m.head = Loft("Head", {{-0.06f, 0.055f, 0.055f},
                         {0.04f, 0.055f, 0.055f, 0.005f},
                         {face - kHeadRadius * 0.8f, kHeadRadius * 0.65f, kHeadRadius * 0.7f, 0.012f},
                         {face - kHeadRadius * 0.35f, kHeadRadius * 0.95f, kHeadRadius, 0.012f},
                         {face + kHeadRadius * 0.2f, kHeadRadius, kHeadRadius * 1.02f, 0.008f},
                         {face + kHeadRadius * 0.7f, kHeadRadius * 0.72f, kHeadRadius * 0.72f},
                         {face + kHeadRadius, 0, 0}});
  m.upperArm = Limb("UpperArm", kUpperArm, 0.075f, 0.07f, 0.058f);
  m.lowerArm = Loft("LowerArm", {{-kLowerArm - 0.055f, 0, 0},
                                 {-kLowerArm - 0.03f, 0.05f, 0.045f},
                                 {-kLowerArm + 0.02f, 0.055f, 0.05f},
                                 {-kLowerArm + 0.06f, 0.04f, 0.04f},
                                 {-0.12f, 0.05f, 0.05f},
                                 {0.0f, 0.055f, 0.055f},
                                 {0.04f, 0, 0}});
  m.upperLeg = Limb("UpperLeg", kUpperLeg, 0.095f, 0.09f, 0.068f);
  m.lowerLeg = Limb("LowerLeg", kLowerLeg, 0.066f, 0.062f, 0.042f);
  // Laid along +y, then turned so the toe points along +z and the sole faces down.
  m.shoe = Loft("Shoe", {{-0.09f, 0, 0},
                         {-0.075f, 0.052f, 0.042f},
                         {0.05f, 0.058f, 0.048f},
                         {0.15f, 0.05f, 0.036f},
                         {0.18f, 0, 0}});
  RotateMesh(*m.shoe, engine::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));
  // The shell covers the crown and the back of the head and leaves the face open in front.
  m.helmet = Loft("Helmet", {{0.04f, 0.125f, 0.115f, -0.045f},
                             {0.12f, 0.148f, 0.135f, -0.03f},
                             {0.2f, 0.153f, 0.162f, -0.008f},
                             {0.26f, 0.133f, 0.145f, -0.004f},
                             {0.3f, 0.088f, 0.1f},
                             {0.325f, 0, 0}});
  m.faceGuard = FaceGuardBars();
  m.shoulderPads = Loft("ShoulderPads", {{0.25f, 0.25f, 0.14f},
                                         {0.31f, 0.3f, 0.165f},
                                         {0.38f, 0.28f, 0.155f},
                                         {0.43f, 0.17f, 0.11f},
                                         {0.45f, 0, 0}});
  m.material = engine::Material::Toon("Figure", {1, 1, 1, 1}, {0.62f, 0.62f, 0.7f, 1}, {0.8f, 0.8f, 0.85f, 1});
  return m;
}

}  // namespace

const FigureMeshes& SharedFigureMeshes() {
  static const FigureMeshes meshes = Build();
  return meshes;
}

}  // namespace content
