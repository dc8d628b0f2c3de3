// Frame cost of the GLES renderer on a stand-in for the finished level, offscreen on whatever GL
// driver the machine has (Mesa's llvmpipe here): the turf with its lines and numbers, 70 labelled
// tiles, two stands of spectators, the chasers with their shadows, a drawn route, sparks and the
// HUD. Counts follow the design of the full game, so the figure tracks the goal of a 16.7 ms
// frame at 390 x 844 before the real level exists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GlWindow.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "OffscreenGl.h"

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

constexpr int kSections = 8;        // the longest level: 8 sections of 10 units
constexpr int kTiles = 70;          // multiplier tiles ×1 .. ×70
constexpr int kStandRows = 8;       // per stand
constexpr int kSeatsPerRow = 50;
constexpr int kChasers = 12;

engine::MeshRenderer* Place(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material, Vec3 position) {
  engine::GameObject* object = scene.CreateObject(name);
  object->transform().SetPosition(position);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = std::move(material);
  return renderer;
}

void BuildStandInLevel(engine::Scene& scene) {
  const float length = kSections * 10.0f;
  engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition(Vec3(0.0f, 28.0f, -14.0f));
  cameraObject->transform().LookAt(Vec3(0.0f, 2.0f, length * 0.45f));
  cameraObject->AddComponent<engine::Camera>();

  auto turfTexture = std::make_shared<engine::Texture>(2, 2, Rgba::FromBytes(90, 170, 70));
  turfTexture->SetPixel(0, 0, Rgba::FromBytes(70, 150, 60));
  turfTexture->SetPixel(1, 0, Rgba::FromBytes(70, 150, 60));
  turfTexture->smooth = false;
  auto turf = engine::Material::Toon("turf", Rgba{1, 1, 1, 1}, Rgba::FromBytes(190, 200, 190), Rgba::FromBytes(220, 230, 220));
  turf->SetTexture(engine::ShaderProperty::kMainTex, turfTexture);
  turf->SetTextureScale(engine::ShaderProperty::kMainTex, Vec2(1.0f, kSections));
  Place(scene, "Field", engine::MakePlaneMesh(Vec2(20.0f, length), 8), turf, Vec3(0.0f, 2.0f, length * 0.5f));

  const auto white = engine::Material::Unlit("line", Rgba::FromBytes(255, 255, 255));
  const auto lineMesh = engine::MakeBoxMesh(Vec3(20.0f, 0.02f, 0.3f));
  for (int i = 0; i <= kSections; ++i) {
    Place(scene, "Line", lineMesh, white, Vec3(0.0f, 2.01f, static_cast<float>(i) * 10.0f));
    engine::GameObject* number = scene.CreateObject("Number");
    number->transform().SetPosition(Vec3(-6.0f, 2.02f, static_cast<float>(i) * 10.0f + 5.0f));
    number->transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    auto* text = number->AddComponent<engine::TextMesh>();
    text->text = std::to_string((i + 1) * 10);
    text->characterSize = 3.0f;
  }
  const auto zone = engine::MakeBoxMesh(Vec3(20.0f, 0.05f, 10.0f));
  Place(scene, "TouchDown_NEAR_", zone, engine::Material::Toon("near", Rgba::FromBytes(250, 140, 40), Rgba::FromBytes(180, 90, 30), Rgba::FromBytes(220, 120, 35)), Vec3(0.0f, 2.0f, -5.0f));
  Place(scene, "TouchDown_FINAL_", zone, engine::Material::Toon("far", Rgba::FromBytes(50, 120, 240), Rgba::FromBytes(30, 70, 170), Rgba::FromBytes(40, 100, 210)), Vec3(0.0f, 2.0f, length + 5.0f));

  const auto tile = engine::MakeBoxMesh(Vec3(6.0f, 0.3f, 2.8f));
  const auto tileMaterial = engine::Material::Toon("tile", Rgba{1, 1, 1, 1}, Rgba::FromBytes(160, 160, 160), Rgba::FromBytes(210, 210, 210));
  for (int i = 0; i < kTiles; ++i) {
    const float z = length + 12.0f + static_cast<float>(i) * 3.0f;
    engine::MeshRenderer* renderer = Place(scene, "Tile", tile, tileMaterial, Vec3(0.0f, 2.0f, z));
    engine::MaterialPropertyBlock block;
    const float t = static_cast<float>(i) / kTiles;
    block.SetColor(engine::ShaderProperty::kColor, Rgba{0.3f + 0.7f * t, 0.8f, 0.2f * (1.0f - t), 1.0f});
    renderer->SetPropertyBlock(block);
    engine::GameObject* label = scene.CreateObject("Label");
    label->transform().SetPosition(Vec3(0.0f, 2.2f, z));
    label->transform().SetEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    auto* text = label->AddComponent<engine::TextMesh>();
    text->text = "×" + std::to_string(i + 1);
    text->characterSize = 1.6f;
  }

  const auto spectator = engine::MakeCapsuleMesh(0.35f, 1.4f, 8, 2);
  const auto crowd = engine::Material::Toon("crowd", Rgba::FromBytes(230, 230, 240), Rgba::FromBytes(120, 120, 150), Rgba::FromBytes(180, 180, 200));
  for (int side : {-1, 1}) {
    for (int row = 0; row < kStandRows; ++row) {
      for (int seat = 0; seat < kSeatsPerRow; ++seat) {
        const Vec3 at(side * (13.0f + row * 1.2f), 3.0f + row * 0.8f, static_cast<float>(seat) * length / kSeatsPerRow);
        Place(scene, "Spectator", spectator, crowd, at);
      }
    }
  }

  const auto body = engine::MakeCapsuleMesh(0.5f, 2.0f);
  const auto red = engine::Material::Toon("chaser", Rgba::FromBytes(230, 50, 50), Rgba::FromBytes(140, 25, 30), Rgba::FromBytes(190, 40, 40));
  for (int i = 0; i < kChasers; ++i) {
    engine::MeshRenderer* chaser = Place(scene, "Chaser", body, red, Vec3((i % 4) * 4.0f - 6.0f, 3.0f, 10.0f + i * 5.0f));
    chaser->castsBlobShadow = true;
    chaser->blobShadowGroundHeight = 2.0f;
  }
  engine::MeshRenderer* runner = Place(scene, "Runner", body, engine::Material::Toon("runner", Rgba::FromBytes(40, 110, 250), Rgba::FromBytes(20, 60, 160), Rgba::FromBytes(30, 90, 210)), Vec3(0.0f, 3.0f, 0.0f));
  runner->castsBlobShadow = true;
  runner->blobShadowGroundHeight = 2.0f;

  auto* route = scene.CreateObject("Trail")->AddComponent<engine::LineRenderer>();
  route->width = 0.4f;
  for (int i = 0; i < 300; ++i) {
    const float z = static_cast<float>(i) * length / 300.0f;
    route->AddPosition(Vec3(std::sin(z * 0.15f) * 5.0f, 2.1f, z));
  }

  engine::GameObject* sparks = scene.CreateObject("Sparks");
  sparks->transform().SetPosition(Vec3(0.0f, 3.0f, 5.0f));
  auto* particles = sparks->AddComponent<engine::ParticleSystem>();
  particles->playOnAwake = false;
  particles->startLifetime = 100.0f;
  particles->Emit(200);

  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  const auto ui = [&](Vec2 anchor, Vec2 size) {
    engine::GameObject* object = scene.CreateObject("UI", &canvas->transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchor(anchor);
    rect->sizeDelta = size;
    return object;
  };
  auto* panel = ui(Vec2(0.5f, 0.9f), Vec2(300.0f, 80.0f))->AddComponent<engine::UIImage>();
  panel->color = Rgba{0.0f, 0.0f, 0.0f, 0.4f};
  panel->cornerRadius = 20.0f;
  auto* level = ui(Vec2(0.5f, 0.9f), Vec2(300.0f, 80.0f))->AddComponent<engine::UIText>();
  level->text = "LEVEL 3";
  level->fontSize = 48.0f;
  level->outlineWidth = 3.0f;
  auto* coins = ui(Vec2(0.8f, 0.96f), Vec2(120.0f, 40.0f))->AddComponent<engine::UIText>();
  coins->text = "7000";
  coins->fontSize = 30.0f;
  coins->color = Rgba::FromBytes(255, 200, 40);
  coins->outlineWidth = 2.0f;
}

using Offscreen = bench::OffscreenGl;

void BM_RenderStandInLevel(benchmark::State& state) {
  static Offscreen gl;
  if (!gl.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::Runtime runtime;
  runtime.screen = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  engine::FrameDriver driver(runtime);
  runtime.scenes.Register(0, "StandIn", BuildStandInLevel);
  runtime.scenes.LoadSceneNow(0);
  driver.StepFrame(1.0f / 60.0f);  // starts everything; particles take their first step

  engine::GlRenderTarget target;
  target.Resize(runtime.screen.width, runtime.screen.height);
  for (auto _ : state) {
    gl.renderer->Render(runtime.ActiveScene(), target);
    target.WaitUntilDrawn();
  }
  const engine::GlFrameCounts& counts = gl.renderer->LastFrameCounts();
  state.counters["drawCalls"] = counts.drawCalls;
  state.counters["meshes"] = counts.meshInstances;
  state.counters["overlayQuads"] = counts.overlayQuads;
}
BENCHMARK(BM_RenderStandInLevel)->Args({390, 844})->Args({1080, 2400})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
