#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/math/Rgba.h"
#include "engine/render/DecodedText.h"
#include "engine/render/TextAnchor.h"

// Renderer: for every TextMesh in RenderRegistry::TextMeshes(), lay out CodePoints() in the
// object's local XY plane, reading along +x, lines going down -y, visible from the -z side (like
// MakeQuadMesh), each line `characterSize` world units tall (times lineSpacing between lines),
// scaled by the object's transform. The block's `anchor` point sits at the object's origin; lines
// line up by `alignment`. Unlit, alpha-blended `color`. "\n" breaks lines. Glyphs the font lacks
// draw as its missing-glyph box.

namespace engine {

/// Text in the world: the section numbers on the turf, the tiles' "×7" labels.
class TextMesh final : public Component {
 public:
  // Authored
  /// UTF-8; "×" (U+00D7) and the like are kept as they are.
  std::string text;
  /// Height of one line in world units at scale 1.
  float characterSize = 1.0f;
  /// Distance between baselines as a multiple of characterSize.
  float lineSpacing = 1.0f;
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;

  /// `text` decoded into code points (bad bytes become U+FFFD), decoded again only after `text`
  /// changed; the reference lasts until then.
  const std::vector<char32_t>& CodePoints() const { return decoded_.CodePoints(text); }
  /// Moves on each time `text` changes (larger each time), so its layout can be kept until then.
  std::uint64_t TextVersion() const { return decoded_.Version(text); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  RenderSlot renderSlot_;
  mutable DecodedText decoded_;
};

}  // namespace engine
