#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"
#include "engine/render/TextMesh.h"

/// Fades a text lying on the field (a section number) as it nears the left or right side of the
/// screen, to nothing by the time any of it would be cut off there: the player sees numbers
/// whole or not at all. Reads the main camera every frame; changes only the text's alpha.
class FadeAtScreenSides final : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::TextMesh> text;
  /// World units the text reaches from its object's position along the world's x and z.
  engine::Vec2 halfExtent{2.5f, 2.5f};
  /// Of the screen's width: how far inside a side the fade begins.
  float margin = 0.08f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Rgba authored_{1.0f, 1.0f, 1.0f, 1.0f};
};
