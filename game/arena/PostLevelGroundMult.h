#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

/// A multiplier tile of the row beyond the far touchdown zone. Hidden from its creation (label
/// and surface; its collider stays on for the boss's rays) until the flying boss passes over it.
class PostLevelGroundMult final : public engine::Component {
 public:
  // Authored
  /// The tile's multiplier, 1..70; set by the field layout right after the tile is made.
  std::int32_t Mult = 0;

  /// Shows the tile's label and surface; later calls change nothing.
  void EnableRendering();
  bool IsRevealed() const { return revealed_; }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::MeshRenderer> myMeshRenderer;
  engine::Ref<engine::TextMesh> myLabel;
  bool revealed_ = false;
};
