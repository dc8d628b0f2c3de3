#include "content/stadium/StadiumBuilder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "content/field/FieldShapes.h"
#include "content/scene/SceneHelpers.h"
#include "content/stadium/StadiumVfx.h"
#include "content/stadium/StandTemplate.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"

namespace content {

namespace {

/// The world x and z (min x, min z, max x, max z) the field's apron covers, or nothing.
std::optional<engine::Vec4> ApronFootprint(engine::Scene& scene) {
  engine::GameObject* apron = scene.Find("Apron");
  auto* renderer = apron ? apron->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer || !renderer->mesh) return std::nullopt;
  const engine::Transform& at = apron->transform();
  const engine::Vec3 a = at.TransformPoint(renderer->mesh->BoundsMin());
  const engine::Vec3 b = at.TransformPoint(renderer->mesh->BoundsMax());
  return engine::Vec4(std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z));
}

EnvPlatfroms* BuildStandSet(engine::Scene& scene, const char* name, const Tuning& set, const StandLook& look) {
  auto* stands = scene.CreateObject(name)->AddComponent<EnvPlatfroms>();
  stands->ExtraOffset = set.Float("extraOffset", 0.0f, 200.0f);
  stands->ExtraHeight = set.Float("extraHeight", -50.0f, 100.0f);
  stands->HeightSpace = set.Float("sideSpace", 1.0f, 200.0f);
  stands->WidthSize = set.Float("endStands", 0.0f, 20.0f);
  stands->WidthSpace = set.Float("endSpace", 1.0f, 200.0f);
  // Each stand is exactly one spacing long, so neighbours meet edge to edge.
  StandShape shape;
  shape.baseDrop = set.Float("baseDrop", 0.0f, 100.0f);
  shape.mast = set.Bool("floodlights");
  shape.mastHeight = set.Float("mastHeight", 1.0f, 100.0f);
  shape.length = stands->HeightSpace;
  shape.frontX = set.Float("sideFront", -100.0f, 100.0f);
  stands->PlatfromA = MakeStandTemplate("PlatfromA", look, shape);
  shape.length = stands->WidthSpace;
  shape.frontX = set.Float("endFront", -100.0f, 100.0f);
  stands->PlatfromB = MakeStandTemplate("PlatfromB", look, shape);
  return stands;
}

}  // namespace

StadiumObjects BuildStadium(engine::Scene& scene, const Tuning& stadium, EnvPlayground& playground,
                            engine::Transform& runner) {
  // The ground the stands stand on, wide enough that no sky shows under them, around the apron.
  const Tuning ground = stadium.Child("ground");
  engine::GameObject* grounds = scene.CreateObject("StadiumGround");
  const engine::Vec3 centre = ground.Vec3("centre");
  const engine::Vec2 size = ground.Vec2("size");
  grounds->transform().localPosition = centre;
  // Less the part under the field's apron, which lies over it: drawing that would only ever cost
  // the depth test of every pixel the field covers.
  const std::optional<engine::Vec4> apron = ApronFootprint(scene);
  const engine::Vec4 local = engine::Vec4(centre.x, centre.z, centre.x, centre.z);
  AddRenderer(*grounds, apron ? engine::MakePlaneMeshAround(size, *apron - local) : engine::MakePlaneMesh(size),
              ToonMaterial("StadiumGround", ground.Color("color")));

  const StandLook look = ReadStandLook(stadium);
  StadiumObjects made;
  made.frontPlatforms = BuildStandSet(scene, "FrontPlatforms", stadium.Child("front"), look);
  made.backPlatforms = BuildStandSet(scene, "BackPlatforms", stadium.Child("back"), look);
  playground.frontPlatforms = made.frontPlatforms;
  playground.backPlatforms = made.backPlatforms;
  made.vfx = BuildVfxManager(scene, stadium.Child("crowd"), stadium.Child("vfx"), runner);
  return made;
}

}  // namespace content
