#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

/// Keeps a loose piece of gear (a helmet or pads thrown off in a fall) from flying into the
/// lens as a blob that fills the screen: its meshes (its own and those under it) are not drawn
/// while the piece would stand taller on screen than `largestShare` of the screen's height
/// through the main camera's lens. Only the look changes: the piece keeps falling, bouncing
/// and colliding as before.
class LensGuard final : public engine::Component {
 public:
  // Authored
  /// Of the screen's height, the most the piece may cover and still be drawn.
  float largestShare = 0.1f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
  float radius_ = 0.0f;  // world units around the piece's origin that hold its meshes
};
