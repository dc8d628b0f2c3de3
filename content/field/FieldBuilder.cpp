#include "content/field/FieldBuilder.h"

#include <algorithm>
#include <string>

#include "content/field/FieldShapes.h"
#include "content/field/PostLevelTileTemplate.h"
#include "content/field/TurfTexture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "game/arena/EnvPlayground.h"
#include "game/core/FieldSections.h"
#include "game/arena/FadeAtScreenSides.h"

namespace content {

namespace {

constexpr float kSection = kSectionLength;
// The layout centres the turf at 5 n - 5, so the field always begins half a section behind z = 0.
constexpr float kStartLineZ = -kSection / 2.0f;
// The far zone's centre lies 9 units past the field's end: both zones are 18 deep.
constexpr float kTouchdownDepth = 18.0f;
constexpr int kMostSections = 8;
constexpr float kColliderDepth = 0.4f;  // below each ground piece's top

// Heights above the turf, so the flat pieces stack in a fixed order.
constexpr float kApronDrop = 0.02f;
constexpr float kApronUnderEdges = 0.25f;  // how far the apron reaches under the field's edges
constexpr float kZoneLift = 0.01f;
constexpr float kStartLineLift = 0.015f;
constexpr float kSectionHighlightLift = 0.025f;
constexpr float kTouchdownHighlightLift = 0.03f;
constexpr float kStartHighlightLift = 0.035f;
constexpr float kNumberLift = 0.04f;
constexpr float kTriggerGap = 0.1f;  // between the zone's top and the trigger's floor

// The turf and the zones are turned so their local x runs along the field (+z): one unit of x
// scale is then one section for the turf.
const engine::Vec3 kAlongFieldEuler{0.0f, 270.0f, 0.0f};

int RequireLayer(const engine::Scene& scene, const char* name, const Tuning& tuning) {
  const int layer = scene.NameToLayer(name);
  if (layer < 0) throw TuningError(tuning.FileName() + ": key \"layers." + name + "\" is missing");
  return layer;
}

std::string SectionText(int number) {
  std::string label = std::to_string(number);
  if (number <= 9) label.insert(label.begin(), '0');
  return label;
}

TurfStyle ReadTurf(const Tuning& turf, float fieldWidth) {
  TurfStyle style;
  style.light = turf.Color("light");
  style.dark = turf.Color("dark");
  style.line = turf.Color("line");
  // Checked as read, before the conversion: an int cannot hold what a file may write (1e30).
  const engine::Vec2 texels = turf.Vec2("texels", 16.0, 2048.0);
  style.texelsAlong = static_cast<int>(texels.x);
  style.texelsAcross = static_cast<int>(texels.y);
  style.sectionLength = kSection;
  style.fieldWidth = fieldWidth;
  style.yardLineWidth = turf.Float("yardLineWidth", 0.0f, 2.0f);
  style.halfLineWidth = turf.Float("halfLineWidth", 0.0f, 2.0f);
  style.halfLineStrength = turf.Float("halfLineStrength", 0.0f, 1.0f);
  style.sidelineWidth = turf.Float("sidelineWidth", 0.0f, 4.0f);
  style.grain = turf.Float("grain", 0.0f, 0.3f);
  return style;
}

/// A flat ground piece turned along the field, with its collider on the ground layer.
engine::GameObject* MakeGroundPiece(engine::Scene& scene, const char* name, engine::Transform* parent,
                                    engine::Vec3 position, float xScale, engine::Vec2 meshSize, float lift,
                                    std::shared_ptr<engine::Material> material, int groundLayer) {
  engine::GameObject* piece = scene.CreateObject(name, parent);
  piece->layer = groundLayer;
  piece->transform().localPosition = position;
  piece->transform().SetLocalEulerAngles(kAlongFieldEuler);
  piece->transform().localScale = {xScale, 1.0f, 1.0f};
  AddRenderer(*piece, MakeRaisedPlaneMesh(meshSize, lift), std::move(material));
  auto* collider = piece->AddComponent<engine::BoxCollider>();
  collider->size = {meshSize.x, kColliderDepth, meshSize.y};
  collider->center = {0.0f, lift - kColliderDepth / 2.0f, 0.0f};
  return piece;
}

/// A wall along one sideline on the layer "Border", invisible and solid to nothing: only the
/// runner's border probe looks for it. Long enough for the longest field and both zones.
void MakeBorder(engine::Scene& scene, const char* name, engine::Transform* parent, float x, float surfaceHeight,
                const Tuning& border, int borderLayer) {
  const float thickness = border.Float("thickness", 0.05, 10.0);
  const float height = border.Float("height", 0.1, 50.0);
  const float depth = border.Float("depth", 0.0, 10.0);  // below the turf, so the probe at its level hits
  const float nearZ = kStartLineZ - kTouchdownDepth;
  const float farZ = kStartLineZ + kSection * static_cast<float>(kMostSections) + kTouchdownDepth;
  engine::GameObject* wall = scene.CreateObject(name, parent);
  wall->layer = borderLayer;
  wall->transform().localPosition = {x + (x < 0.0f ? -thickness : thickness) / 2.0f, surfaceHeight, (nearZ + farZ) / 2.0f};
  auto* collider = wall->AddComponent<engine::BoxCollider>();
  collider->size = {thickness, height + depth, farZ - nearZ};
  collider->center = {0.0f, (height - depth) / 2.0f, 0.0f};
}

engine::GameObject* MakeFlat(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Vec3 position,
                             engine::Vec2 size, float lift, std::shared_ptr<engine::Material> material,
                             bool active = true) {
  engine::GameObject* flat = scene.CreateObject(name, parent);
  flat->transform().localPosition = position;
  AddRenderer(*flat, MakeRaisedPlaneMesh(size, lift), std::move(material));
  flat->SetActive(active);
  return flat;
}

}  // namespace

float FarZoneCentreZ(int level) {
  const int sections = std::clamp(2 * level + 2, 1, kMostSections);  // as EnvPlayground::FixTransforms lays it out
  return kStartLineZ + kSection * static_cast<float>(sections) + kTouchdownDepth / 2.0f;
}

FieldObjects BuildField(engine::Scene& scene, const Tuning& field, const Tuning& tiles) {
  const int groundLayer = RequireLayer(scene, "Ground", field);
  const int tileLayer = RequireLayer(scene, "Tiles", field);
  const int borderLayer = RequireLayer(scene, "Border", field);

  const int sections = field.Int("sections", 1, kMostSections);
  const float height = field.Float("surfaceHeight", -100.0f, 100.0f);
  const float width = field.Float("width", 4.0f, 200.0f);
  const float zoneScale = field.Float("farTouchdownScaleX", 0.1, 10.0);
  const float zoneMeshDepth = kTouchdownDepth / zoneScale;
  const float fieldLength = kSection * static_cast<float>(sections);

  FieldObjects made;
  made.root = scene.CreateObject("Field");
  engine::Transform* root = &made.root->transform();

  // Around everything, slightly below: the grass the stands and the tile row sit on.
  const Tuning apron = field.Child("apron");
  const float apronNear = apron.Float("nearZ");
  const float apronFar = apron.Float("farZ");
  if (apronFar <= apronNear) throw TuningError(field.FileName() + ": key \"field.apron.farZ\" must lie beyond nearZ");
  const engine::Rgba apronColor = apron.Color("color");
  // With a hole where the turf and the zones lie over it (their edges overlapping it a little, so
  // no seam shows): under them it would only ever cost the depth test of every pixel they cover.
  const float apronZ = (apronNear + apronFar) / 2.0f;
  const engine::Vec4 underTheField(-width / 2.0f + kApronUnderEdges, kStartLineZ - kTouchdownDepth - apronZ + kApronUnderEdges,
                                   width / 2.0f - kApronUnderEdges,
                                   kStartLineZ + fieldLength + kTouchdownDepth - apronZ - kApronUnderEdges);
  auto apronMesh = std::make_shared<engine::Mesh>("Apron");
  apronMesh->Append(*engine::MakePlaneMeshAround({apron.Float("width", width, 1000.0f), apronFar - apronNear}, underTheField),
                    {0.0f, -kApronDrop, 0.0f});
  engine::GameObject* apronObject = scene.CreateObject("Apron", root);
  apronObject->transform().localPosition = {0.0f, height, apronZ};
  AddRenderer(*apronObject, std::move(apronMesh),
              ToonMaterial("Apron", apronColor, engine::Lerp(apronColor, {0.0f, 0.0f, 0.0f, 1.0f}, 0.2f)));

  // The turf: one textured plane, one section long at x scale 1.
  const Tuning turf = field.Child("turf");
  made.surfaceMaterial = ToonMaterial("Playground", {1.0f, 1.0f, 1.0f, 1.0f}, turf.Color("shade"));
  made.surfaceMaterial->SetTexture(engine::ShaderProperty::kMainTex, MakeTurfTexture(ReadTurf(turf, width)));
  made.surfaceMaterial->SetTextureScale(engine::ShaderProperty::kMainTex, {static_cast<float>(sections), 1.0f});
  made.surface = MakeGroundPiece(scene, "Playground", root, {0.0f, height, kStartLineZ + fieldLength / 2.0f},
                                 static_cast<float>(sections), {kSection, width}, 0.0f, made.surfaceMaterial,
                                 groundLayer);

  const Tuning nearZone = field.Child("nearTouchdown");
  made.nearTouchdown = MakeGroundPiece(
      scene, "TouchDown_Orange", root, {0.0f, height, kStartLineZ - kTouchdownDepth / 2.0f}, zoneScale,
      {zoneMeshDepth, width}, kZoneLift, ToonMaterial("TouchdownOrange", nearZone.Color("lit"), nearZone.Color("shade")),
      groundLayer);

  // The far zone carries its own collider, so the finger's ray meets this very object.
  const Tuning farZone = field.Child("farTouchdown");
  made.farTouchdown = MakeGroundPiece(
      scene, "TouchDown_Blue", root, {0.0f, height, kStartLineZ + fieldLength + kTouchdownDepth / 2.0f}, zoneScale,
      {zoneMeshDepth, width}, kZoneLift, ToonMaterial("TouchdownBlue", farZone.Color("lit"), farZone.Color("shade")),
      groundLayer);
  engine::Transform* far = &made.farTouchdown->transform();

  // Just outside both sidelines.
  const Tuning border = field.Child("border");
  MakeBorder(scene, "Border_Left", root, -width / 2.0f, height, border, borderLayer);
  MakeBorder(scene, "Border_Right", root, width / 2.0f, height, border, borderLayer);

  // The trigger stays on the default layer: a ray cast for the ground passes through it.
  const float triggerHeight = field.Child("winTrigger").Float("height", 0.5f, 50.0f);
  made.winTrigger = scene.CreateObject("WinTrigger", far);
  made.winTrigger->tag = "WinTrigger";
  auto* trigger = made.winTrigger->AddComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {zoneMeshDepth, triggerHeight, width};
  trigger->center = {0.0f, kZoneLift + kTriggerGap + triggerHeight / 2.0f, 0.0f};

  const Tuning highlights = field.Child("highlights");
  made.touchdownHighlight = MakeFlat(scene, "TouchdownHighlight", far, {0.0f, 0.0f, 0.0f}, {zoneMeshDepth, width},
                                     kTouchdownHighlightLift, GlowMaterial("TouchdownHighlight", highlights.Color("touchdown")),
                                     /*active=*/false);

  const Tuning startLine = field.Child("startLine");
  made.startLine = MakeFlat(scene, "StartLine", root, {0.0f, height, kStartLineZ},
                            {width, startLine.Float("width", 0.05, 5.0)}, kStartLineLift,
                            engine::Material::Unlit("StartLine", startLine.Color("color")));
  made.startHighlight = MakeFlat(scene, "StartHighlight", root, {0.0f, height, kStartLineZ},
                                 {width, highlights.Float("startDepth", 0.1, 10.0)}, kStartHighlightLift,
                                 GlowMaterial("StartHighlight", highlights.Color("start")), /*active=*/false);

  // Section i's highlight is centred on z = 10 i, where section i lies from 10 i - 5 to 10 i + 5.
  engine::GameObject* highlightsParent = scene.CreateObject("SectionHighlights", root);
  highlightsParent->transform().localPosition = {0.0f, height, 0.0f};
  made.highlightsParent = &highlightsParent->transform();
  auto sectionGlow = GlowMaterial("SectionHighlight", highlights.Color("section"));
  for (int i = 0; i < kMostSections; ++i) {
    MakeFlat(scene, ("Highlight_" + std::to_string(i + 1)).c_str(), made.highlightsParent,
             {0.0f, 0.0f, kSection * static_cast<float>(i)}, {width, kSection}, kSectionHighlightLift, sectionGlow,
             /*active=*/false);
  }

  // The numbers' parent is turned so its local x runs back down the field and stretched so the
  // layout's 2.5 local units between numbers make one 10-unit section; number 1 then lands on
  // z = 0, number i on z = 10 (i - 1). Each number undoes the stretch and lies flat on the turf.
  const Tuning numbers = field.Child("numbers");
  const float stretch = kSection / EnvPlayground::kNumberSpacingX;
  engine::GameObject* numbersParent = scene.CreateObject("SectionNumbers", root);
  numbersParent->transform().localPosition = {numbers.Float("x", -width / 2.0f, width / 2.0f), height,
                                              EnvPlayground::kFirstNumberX * stretch};
  numbersParent->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  numbersParent->transform().localScale = {stretch, 1.0f, 1.0f};
  made.numbersParent = &numbersParent->transform();
  const float numberSize = numbers.Float("size", 0.1, 20.0);
  const engine::Rgba numberColor = numbers.Color("color");
  const engine::Vec2 numberReach = numbers.Vec2("halfExtent");
  const float numberFade = numbers.Float("sideFade", 0.0, 0.5);
  // In the parent's frame: reading along the world's +x (its +z), top up the field (its -x),
  // facing up.
  const engine::Quat numberRotation = BasisRotation({0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  for (int i = 0; i < kMostSections; ++i) {
    engine::GameObject* number = scene.CreateObject("Number_" + std::to_string(i + 1), made.numbersParent);
    number->transform().localPosition = {EnvPlayground::kFirstNumberX - EnvPlayground::kNumberSpacingX * static_cast<float>(i),
                                         kNumberLift, 0.0f};
    number->transform().localRotation = numberRotation;
    number->transform().localScale = {1.0f, 1.0f / stretch, 1.0f};
    auto* text = number->AddComponent<engine::TextMesh>();
    text->text = SectionText(i + 1);
    text->characterSize = numberSize;
    text->color = numberColor;
    // Seen whole or not at all: a number sliding off a side fades out before it is cut.
    auto* fade = number->AddComponent<FadeAtScreenSides>();
    fade->text = text;
    fade->halfExtent = numberReach;
    fade->margin = numberFade;
    number->SetActive(false);
  }

  made.playground = made.root->AddComponent<EnvPlayground>();
  EnvPlayground& layout = *made.playground;
  layout.postLevelGradient = tiles.Gradient("gradient");
  layout.playground_MAT = made.surfaceMaterial;
  layout.playground = &made.surface->transform();
  layout.NumbersParent = made.numbersParent;
  layout.blueTouchdown = far;
  layout.orangeTouchdown = &made.nearTouchdown->transform();
  layout.HighlightsParent = made.highlightsParent;
  layout.PostLevelPrefab = MakePostLevelTileTemplate(tiles, tileLayer);
  layout.tempScale = made.surface->transform().localScale;
  return made;
}

}  // namespace content
