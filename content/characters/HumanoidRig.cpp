#include "content/characters/HumanoidRig.h"

#include <string>

#include "content/characters/FigureMeshes.h"
#include "content/characters/HumanoidBoneNames.h"
#include "content/characters/HumanoidProportions.h"
#include "content/scene/SceneHelpers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"

namespace content {

namespace {

using engine::Vec3;

// Loose pieces are light, so a fall throws them clear of the body.
constexpr float kClothingMassKg = 0.4f;
// Thrown off, a helmet would otherwise roll on for five seconds and more; with this it lies still
// on the turf two to three seconds after the fall.
constexpr float kClothingAngularDrag = 1.0f;
// Where it lands, a piece rolls and rocks on its curved shell no longer than the body does.
constexpr float kClothingRollingFriction = 0.05f;  // metres
constexpr float kClothingSleepDelay = 0.5f;        // seconds lying still
constexpr float kShadowRadius = 0.42f;
constexpr float kNumberHeight = 0.2f;

/// Builds the pieces of one figure under its model; every object it makes takes the body's layer.
class FigureBuilder {
 public:
  FigureBuilder(engine::Scene& scene, const HumanoidLook& look, int layer)
      : scene_(scene), look_(look), layer_(layer), meshes_(SharedFigureMeshes()) {}

  engine::GameObject& Object(std::string_view name, engine::Transform& parent, Vec3 localPosition = Vec3(0.0f)) {
    engine::GameObject* object = scene_.CreateObject(std::string(name), &parent);
    object->layer = layer_;
    object->transform().localPosition = localPosition;
    return *object;
  }

  engine::Transform& Bone(std::string_view name, engine::Transform& parent, Vec3 localPosition,
                          const std::shared_ptr<engine::Mesh>& mesh, engine::Rgba color) {
    engine::GameObject& bone = Object(name, parent, localPosition);
    Paint(bone, mesh, color);
    return bone.transform();
  }

  /// Gives `object` a renderer of the shared `mesh` in `color`.
  engine::MeshRenderer& Paint(engine::GameObject& object, const std::shared_ptr<engine::Mesh>& mesh, engine::Rgba color) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = meshes_.material;
    const std::shared_ptr<engine::Material> toon = ToonMaterial("Figure", color);
    engine::MaterialPropertyBlock block;
    for (const char* property : {engine::ShaderProperty::kColor, engine::ShaderProperty::kColorDim,
                                 engine::ShaderProperty::kColorDimSteps}) {
      block.SetColor(property, toon->GetColor(property));
    }
    renderer->SetPropertyBlock(block);
    return *renderer;
  }

  /// A loose piece worn on `parent`: its own kinematic body and a trigger hull of its mesh, so a
  /// fall can throw it off (then the hull turns solid).
  engine::GameObject& Clothing(std::string_view name, engine::Transform& parent,
                               const std::shared_ptr<engine::Mesh>& mesh, engine::Rgba color) {
    engine::GameObject& piece = Object(name, parent);
    piece.tag = "Cloth";
    Paint(piece, mesh, color);
    auto* body = piece.AddComponent<engine::Rigidbody>();
    body->mass = kClothingMassKg;
    body->angularDrag = kClothingAngularDrag;
    body->rollingFriction = kClothingRollingFriction;
    body->sleepDelay = kClothingSleepDelay;
    body->SetKinematic(true);
    auto* hull = piece.AddComponent<engine::MeshCollider>();
    hull->points = mesh->Positions();
    hull->SetTrigger(true);
    return piece;
  }

  /// The jersey number on the chest or the back of the torso at `depth` (negative: the back).
  void Number(engine::Transform& spine, float depth) {
    engine::GameObject& label = Object(depth > 0.0f ? "ChestNumber" : "BackNumber", spine, {0.0f, 0.17f, depth});
    // Text reads from its -z side: the chest number turns to face forward.
    if (depth > 0.0f) label.transform().localRotation = engine::AngleAxis(180.0f, {0.0f, 1.0f, 0.0f});
    auto* text = label.AddComponent<engine::TextMesh>();
    text->text = std::to_string(look_.number);
    text->characterSize = kNumberHeight;
    text->color = look_.jerseyTrim;
  }

  const FigureMeshes& meshes() const { return meshes_; }
  const HumanoidLook& look() const { return look_; }

 private:
  engine::Scene& scene_;
  const HumanoidLook& look_;
  int layer_;
  const FigureMeshes& meshes_;
};

}  // namespace

HumanoidRig BuildHumanoid(engine::Scene& scene, engine::Transform& parent, const HumanoidLook& look, int bodyLayer) {
  namespace p = proportions;
  FigureBuilder figure(scene, look, bodyLayer);
  const FigureMeshes& m = figure.meshes();
  HumanoidRig rig;
  rig.model = &figure.Object("Model", parent);
  rig.model->transform().localScale = Vec3(look.scale);
  engine::Transform& model = rig.model->transform();

  engine::HumanoidBones& b = rig.bones;
  b.pelvis = &figure.Bone(kBonePelvis, model, p::kPelvis, m.shorts, look.pants);
  b.spine = &figure.Bone(kBoneSpine, *b.pelvis, p::kSpine, m.torso, look.jersey);
  b.head = &figure.Bone(kBoneHead, *b.spine, p::kHead, m.head, look.skin);
  b.leftUpperArm = &figure.Bone(kBoneLeftUpperArm, *b.spine, p::Mirrored(p::kRightShoulder), m.upperArm, look.jersey);
  b.rightUpperArm = &figure.Bone(kBoneRightUpperArm, *b.spine, p::kRightShoulder, m.upperArm, look.jersey);
  const Vec3 elbow{0.0f, -p::kUpperArm, 0.0f};
  b.leftLowerArm = &figure.Bone(kBoneLeftLowerArm, *b.leftUpperArm, elbow, m.lowerArm, look.skin);
  b.rightLowerArm = &figure.Bone(kBoneRightLowerArm, *b.rightUpperArm, elbow, m.lowerArm, look.skin);
  b.leftUpperLeg = &figure.Bone(kBoneLeftUpperLeg, *b.pelvis, p::Mirrored(p::kRightHip), m.upperLeg, look.pants);
  b.rightUpperLeg = &figure.Bone(kBoneRightUpperLeg, *b.pelvis, p::kRightHip, m.upperLeg, look.pants);
  const Vec3 knee{0.0f, -p::kUpperLeg, 0.0f};
  b.leftLowerLeg = &figure.Bone(kBoneLeftLowerLeg, *b.leftUpperLeg, knee, m.lowerLeg, look.jersey);
  b.rightLowerLeg = &figure.Bone(kBoneRightLowerLeg, *b.rightUpperLeg, knee, m.lowerLeg, look.jersey);

  const Vec3 shoe{0.0f, -p::kLowerLeg - p::kAnkleHeight + 0.048f, 0.0f};
  figure.Paint(figure.Object("LeftShoe", *b.leftLowerLeg, shoe), m.shoe, look.shoes);
  figure.Paint(figure.Object("RightShoe", *b.rightLowerLeg, shoe), m.shoe, look.shoes);
  if (look.number != 0) {
    figure.Number(*b.spine, 0.138f);
    figure.Number(*b.spine, -0.138f);
  }
  auto& shadow = *b.pelvis->gameObject().GetComponent<engine::MeshRenderer>();
  shadow.castsBlobShadow = true;
  shadow.blobShadowRadius = kShadowRadius;
  shadow.blobShadowGroundHeight = parent.Position().y;

  // The ball sits in the palm with its long axis (z) along the forearm, tucked towards the elbow.
  engine::GameObject& hand = figure.Object("RightHand", *b.rightLowerArm, {0.0f, -p::kLowerArm, 0.03f});
  hand.transform().localRotation = engine::AngleAxis(-90.0f, {1.0f, 0.0f, 0.0f});
  rig.rightHand = &hand.transform();

  engine::GameObject& helmet = figure.Clothing("Helmet", *b.head, m.helmet, look.helmet);
  figure.Paint(figure.Object("FaceGuard", helmet.transform()), m.faceGuard, look.faceGuard);
  rig.clothing.push_back(&helmet);
  rig.clothing.push_back(&figure.Clothing("ShoulderPads", *b.spine, m.shoulderPads, look.pads));

  rig.ragdoll = engine::BuildRagdoll(engine::HumanoidRagdollParts(b), /*kinematic*/ true);
  return rig;
}

}  // namespace content
