#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

/// The shapes every humanoid figure is made of, at scale 1 and in the space of the bone that
/// carries each. Built once and shared by every figure, so a crowd of them draws as a handful
/// of instanced draws; the look's colours go into each renderer's property block.
struct FigureMeshes {
  std::shared_ptr<engine::Mesh> shorts;      // pelvis
  std::shared_ptr<engine::Mesh> torso;       // spine: waist up to the neck
  std::shared_ptr<engine::Mesh> head;        // head: neck and face
  std::shared_ptr<engine::Mesh> upperArm;    // shoulder to elbow, the sleeve
  std::shared_ptr<engine::Mesh> lowerArm;    // elbow to hand, hand included
  std::shared_ptr<engine::Mesh> upperLeg;    // hip to knee
  std::shared_ptr<engine::Mesh> lowerLeg;    // knee to ankle, the sock
  std::shared_ptr<engine::Mesh> shoe;        // toe along +z, about 0.1 high, centred on its origin
  std::shared_ptr<engine::Mesh> helmet;      // shell, in head space
  std::shared_ptr<engine::Mesh> faceGuard;   // bars in front of the face, in head space
  std::shared_ptr<engine::Mesh> shoulderPads;  // in spine space
  /// The one white toon material the figures share (colours come from property blocks).
  std::shared_ptr<engine::Material> material;
};

const FigureMeshes& SharedFigureMeshes();

}  // namespace content
