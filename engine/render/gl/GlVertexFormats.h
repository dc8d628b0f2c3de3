#pragma once
#include "engine/math/Vec.h"

// The vertex records the renderer uploads; their field order matches the attribute locations in
// GlShaders.cpp.

namespace engine {

/// One mesh vertex (locations 0..2).
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/// One drawn copy of a mesh (locations 3..10): its model matrix, its three toon colours and the
/// four numbers its renderer hands to a material's own shader.
struct MeshInstance {
  Mat4 model;
  Vec4 lit;
  Vec4 shade;
  Vec4 band;
  Vec4 params;
};

/// What an overlay fragment draws.
enum class OverlayShape : int {
  Rectangle = 0,
  Disc = 1,
  Ring = 2,      // parameter: inner radius fraction
  SoftDisc = 3,  // parameter: radius fraction where the fade-out begins
  Glyph = 4,     // distance-field text from the font atlas
  Band = 5,      // a ribbon: uv.y runs across it, and its two long edges fade over a pixel
};

/// One overlay vertex (world space), locations 0..3.
struct OverlayVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
  Vec2 shape;  // (OverlayShape, its parameter)
};

/// What a UI fragment draws.
enum class UiShape : int {
  RoundedRect = 0,  // local.xy: offset from the rect centre, local.zw: half size; params.y radius
  Glyph = 1,        // params.z: outline grow in pixels, params.w: screen pixels per atlas pixel
};

/// One UI vertex (screen pixels, y up), locations 0..4.
struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
  Vec4 local;
  Vec4 params;  // (UiShape, corner radius px, outline px, pixels per atlas pixel)
};

}  // namespace engine
