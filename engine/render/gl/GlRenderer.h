#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlMeshPrograms.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlVertexFormats.h"
#include "engine/render/gl/RenderScale.h"
#include "engine/render/gl/TextLayoutCache.h"
#include "engine/core/Result.h"

namespace engine {

class Scene;

/// How the renderer looks at the world; fixed for a run.
struct GlRendererSettings {
  /// The TrueType font of every text, world and UI.
  std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Towards the one directional light, world space (normalised when used).
  Vec3 towardsLight{0.35f, 1.0f, -0.45f};
  /// The sky when the scene has no camera (with one, its background colour is the sky).
  Rgba skyTop = Rgba::FromBytes(94, 170, 235);
  Rgba skyBottom = Rgba::FromBytes(196, 228, 250);
};

/// What one frame cost the renderer, for tests and benchmarks.
struct GlFrameCounts {
  int drawCalls = 0;
  int meshInstances = 0;   // opaque and transparent meshes drawn
  long meshTriangles = 0;  // their triangles, every instance counted
  int instancedBatches = 0;  // opaque draws that carried more than one instance
  int coarseInstances = 0;   // meshes drawn from their coarse copy (a few pixels across)
  int overlayQuads = 0;
  int uiQuads = 0;
  int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at (below the screen's when scaled)
};

/// Draws a scene with OpenGL ES 3.0: opaque meshes with toon shading or their material's own
/// shader (identical mesh and material drawn instanced, the draw nearest the eye first and what
/// lies under the view, as the ground, last, its top layer first; renderers outside the view
/// skipped; meshes a few pixels across drawn from a coarse copy), the sky behind
/// them, blob shadows, transparent meshes far to near, then ribbons, text meshes, sprites and
/// particles far to near, and last the UI canvases. Everything is seen from
/// the scene's main camera, whose background colour is the sky; without one only the sky and the
/// UI are drawn. What a frame builds (draw lists, vertices, laid-out texts, uniform locations) is
/// kept for the next, so a steady frame makes no heap allocations of its own. Needs a current GL
/// context for its whole life.
class GlRenderer {
 public:
  /// Builds the programs and bakes the font. The error is one line (a shader, or the font file).
  static Result<std::unique_ptr<GlRenderer>> Create(GlRendererSettings settings);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws `scene` into `target`, which fixes the screen size. Below a `renderScale` of 1
  /// (kMinRenderScale at least) the 3D scene is drawn into a target of the renderer's own of that
  /// share of the screen's width and height, then scaled up into `target` with linear filtering;
  /// the UI is always drawn at `target`'s full resolution. A `target` without a depth buffer gets
  /// its scene that way even at 1.
  void Render(Scene& scene, GlRenderTarget& target, float renderScale = 1.0f);
  const GlFrameCounts& LastFrameCounts() const { return counts_; }
  /// A debug pass for the overdraw figure: draws `scene` into `target` (which should have a depth
  /// buffer) as Render does at full scale, but with every fragment stage counting instead of
  /// shading, added up with additive blending into `target`'s red channel, cleared to zero first:
  /// each fragment that a draw writes (what the depth test spares and what a shader discards are
  /// not written) adds one, up to 255 a pixel. Returns the mean count per pixel of `target`; -1
  /// when the counting programs do not build (logged). They are built on the first call.
  double CountFragments(Scene& scene, GlRenderTarget& target);
  const FontAtlas& Font() const { return font_; }

 private:
  struct Batch;
  struct View;
  struct FrameScratch;
  // The programs of all but the meshes, with their uniform locations looked up once: one set
  // shades, another counts fragments (CountFragments).
  struct ScreenPrograms {
    GlProgram overlay, ui, sky;
    GLint overlayViewProjection = -1, uiScreen = -1, skyTop = -1, skyBottom = -1;
  };
  static std::variant<ScreenPrograms, std::string> BuildScreenPrograms(bool counting);
  GlRenderer(GlRendererSettings settings, FontAtlas font);

  void SetBlending(bool on) const;

  void DrawSky(Rgba top, Rgba bottom);
  void DrawMeshes(Scene& scene, const View& view, bool transparent);
  void DrawOverlays(Scene& scene, const View& view);
  void DrawUi(Scene& scene, Vec2 screen);
  void DrawOverlayBatches(const std::vector<OverlayVertex>& vertices, const std::vector<Batch>& batches, const View& view);
  void DrawUiBatches(const std::vector<UiVertex>& vertices, std::span<const Batch> batches, Vec2 screen);

  GlRendererSettings settings_;
  FontAtlas font_;
  GlMeshPrograms meshPrograms_;
  ScreenPrograms screenPrograms_;
  // The counting sets, once CountFragments has been called, and which sets draw now.
  std::unique_ptr<GlMeshPrograms> countingMeshPrograms_;
  std::unique_ptr<ScreenPrograms> countingScreenPrograms_;
  GlMeshPrograms* meshSet_ = &meshPrograms_;
  const ScreenPrograms* screenSet_ = &screenPrograms_;
  bool counting_ = false;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  TextLayoutCache textLayouts_{font_};
  std::unique_ptr<FrameScratch> scratch_;
  std::unique_ptr<GlRenderTarget> sceneTarget_;  // the 3D scene's, while it is drawn scaled
  GLuint instanceBuffer_ = 0;
  GLuint overlayArray_ = 0, overlayBuffer_ = 0;
  GLuint uiArray_ = 0, uiBuffer_ = 0;
  GlFrameCounts counts_;
  long frames_ = 0;
};

}  // namespace engine
