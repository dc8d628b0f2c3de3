#include "content/stadium/StadiumBuilder.h"

#include <string>

#include "content/field/FieldShapes.h"
#include "content/scene/SceneHelpers.h"
#include "content/stadium/StadiumVfx.h"
#include "content/stadium/StandTemplate.h"
#include "engine/render/ProceduralMeshes.h"

namespace content {

namespace {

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
  // The ground the stands stand on, wide enough that no sky shows under them.
  const Tuning ground = stadium.Child("ground");
  engine::GameObject* grounds = scene.CreateObject("StadiumGround");
  grounds->transform().localPosition = ground.Vec3("centre");
  AddRenderer(*grounds, engine::MakePlaneMesh(ground.Vec2("size")), ToonMaterial("StadiumGround", ground.Color("color")));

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
