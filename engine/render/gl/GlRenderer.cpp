#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/DriverAllocationScope.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/OverlayGeometry.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// The glyph shaders decode the atlas with these two numbers written out.
static_assert(FontAtlas::kOnEdge == 128 && FontAtlas::kDistanceScale == 16.0f);

namespace {

constexpr float kShadowOpacity = 0.35f;       // of a blob shadow right under its character
constexpr float kShadowFadeRadii = 4.0f;      // gone once the character is this many radii up
constexpr float kParticleSoftStart = 0.3f;    // fraction of a particle's radius that is solid
constexpr int kSweepEveryFrames = 120;        // how often dead meshes and textures are freed
constexpr float kHorizonPaling = 0.3f;        // how much whiter the sky is at the screen's bottom
constexpr float kCoarseBelowPixels = 6.0f;    // bounding radius on screen under which a mesh is drawn coarse

// Far-away objects are skipped before they reach the GPU: the planes of the view volume as
// (normal, distance), inside where dot(n, p) + d >= 0.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  bool SphereVisible(Vec3 centre, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

Vec4 ToVec4(Rgba c) { return Vec4(c.r, c.g, c.b, c.a); }

float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

/// Distance from `point` to the world box around the object-space box `min`..`max` under
/// `model`; 0 inside it.
float DistanceToBox(Vec3 point, const Mat4& model, Vec3 min, Vec3 max) {
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z);
    const Vec3 world(model * Vec4(local, 1.0f));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  return glm::distance(point, glm::clamp(point, low, high));
}

/// When the object-space box `min`..`max` under `model` is flat and level (its world height a
/// small share of its width) and lies wholly below `eye` (a piece of ground seen from above,
/// which whatever stands on it hides), how far its top lies below the eye.
std::optional<float> GroundDepth(Vec3 eye, const Mat4& model, Vec3 min, Vec3 max) {
  constexpr float kFlatShare = 0.02f;
  const Vec3 half = (max - min) * 0.5f;
  // The world box's half extents: each world axis gathers the box's half sizes through |model|.
  const Vec3 extent = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                      glm::abs(Vec3(model[2])) * half.z;
  const float top = Vec3(model * Vec4((min + max) * 0.5f, 1.0f)).y + extent.y;
  if (extent.y > kFlatShare * std::max(extent.x, extent.z) || top >= eye.y) return std::nullopt;
  return eye.y - top;
}

void SetFloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

}  // namespace

struct GlRenderer::Batch {
  GLuint texture = 0;
  GLint first = 0;
  GLsizei count = 0;
  bool lifted = false;  // drawn with a depth offset towards the camera (decals on the ground)
};

struct GlRenderer::View {
  Mat4 viewProjection{1.0f};
  ViewFrame frame;
  Frustum frustum{Mat4(1.0f)};
};

namespace {

// A mesh renderer seen this frame. `order` is its place in the registry, which breaks every tie
// so that plain std::sort (no heap buffer, unlike std::stable_sort) keeps the registry's order.
struct MeshItem {
  const Mesh* mesh;
  const Material* material;
  const GlMeshCache::Entry* uploaded;
  MeshInstance instance;
  float distance;  // from the eye to the centre of its bounds
  float radius;    // of its bounds, world units
  std::size_t order;
  // Opaque items only: whether it lies under the view (the eye inside its bounds, or the whole of
  // it flat and below the eye: a ground), and where it sorts: for most, the distance to its
  // bounds; for a ground, how far its top lies below the eye, so the top of a stack of ground
  // layers comes first; for another around the eye, the distance to its box.
  bool underView;
  float sortDistance;
};

// A run of mesh items drawn by one instanced call: its instances start at `begin` in the
// frame's instance list.
struct MeshRun {
  const Mesh* mesh;
  const Material* material;
  const GlMeshCache::Entry* uploaded;
  std::size_t begin, count;
  float nearest;    // the least sort distance of its items
  bool underView;   // every item lies under the view
};

// Finds the run of each (uploaded mesh, material) pair in one pass (a mesh and its coarse copy
// draw apart), runs numbered in the order their pair first shows up: an open-addressing table of run numbers, kept between frames so a steady
// frame allocates nothing.
class MeshRunTable {
 public:
  static constexpr std::uint32_t kEmpty = ~0u;
  /// Forgets every pair; `pairs` bounds how many will be added (the table stays half empty).
  void Reset(std::size_t pairs) {
    std::size_t size = 16;
    while (size < pairs * 2) size *= 2;
    slots_.assign(size, kEmpty);
  }
  /// The run of (mesh, material), `runs.size()` (then added to `runs`) when new.
  std::uint32_t RunOf(const MeshItem& item, std::vector<MeshRun>& runs) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(item.uploaded, item.material) & mask;; at = (at + 1) & mask) {
      const std::uint32_t run = slots_[at];
      if (run == kEmpty) {
        slots_[at] = static_cast<std::uint32_t>(runs.size());
        runs.push_back(MeshRun{item.mesh, item.material, item.uploaded, 0, 0, 0.0f, true});
        return slots_[at];
      }
      if (runs[run].uploaded == item.uploaded && runs[run].material == item.material) return run;
    }
  }

 private:
  static std::size_t Hash(const void* a, const void* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    const auto y = reinterpret_cast<std::uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>((x ^ (y >> 7)) >> 17);
  }
  std::vector<std::uint32_t> slots_;
};

// A blended overlay piece: its vertices in the pieces list, and where it sorts.
struct OverlayItem {
  float distance;
  int sortingOrder;
  std::size_t order;
  GLuint texture;
  std::size_t begin, count;
};

}  // namespace

struct GlRenderer::FrameScratch {
  std::vector<MeshItem> meshItems;
  std::vector<MeshRun> meshRuns;
  MeshRunTable runTable;
  std::vector<std::uint32_t> itemRuns;  // the run of each mesh item
  std::vector<std::uint32_t> runOrder;  // runs by distance
  std::vector<std::uint32_t> itemOrder;  // opaque mesh items by distance
  std::vector<MeshInstance> instances;
  std::vector<OverlayVertex> overlayVertices;  // in draw order
  std::vector<OverlayVertex> overlayPieces;    // in the order built, before sorting
  std::vector<OverlayItem> overlayItems;
  std::vector<Vec3> linePoints;
  RibbonScratch ribbon;
  std::vector<Batch> batches;
  std::vector<UiVertex> uiVertices;
  std::vector<UiDrawItem> uiItems;
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(GlRendererSettings settings) {
  auto font = FontAtlas::Load(settings.fontFile);
  if (auto* error = std::get_if<std::string>(&font)) return Error{*error};
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(settings), std::move(std::get<FontAtlas>(font))));
  auto meshPrograms = GlMeshPrograms::Build();
  if (auto* error = std::get_if<std::string>(&meshPrograms)) return Error{*error};
  renderer->meshPrograms_ = std::move(std::get<GlMeshPrograms>(meshPrograms));
  auto screenPrograms = BuildScreenPrograms(false);
  if (auto* error = std::get_if<std::string>(&screenPrograms)) return Error{*error};
  renderer->screenPrograms_ = std::move(std::get<ScreenPrograms>(screenPrograms));
  return renderer;
}

std::variant<GlRenderer::ScreenPrograms, std::string> GlRenderer::BuildScreenPrograms(bool counting) {
  ScreenPrograms set;
  const std::pair<GlProgram*, std::array<std::string_view, 3>> programs[] = {
      {&set.overlay, {"overlay", GlShaders::kOverlayVertex, GlShaders::kOverlayFragment}},
      {&set.ui, {"ui", GlShaders::kUiVertex, GlShaders::kUiFragment}},
      {&set.sky, {"sky", GlShaders::kSkyVertex, GlShaders::kSkyFragment}},
  };
  for (const auto& [program, source] : programs) {
    auto built = GlProgram::Build(source[0], source[1],
                                  counting ? GlShaders::CountingFragment(source[2]) : std::string(source[2]));
    if (auto* error = std::get_if<std::string>(&built)) return *error;
    *program = std::move(std::get<GlProgram>(built));
    program->Use();
    glUniform1i(program->Uniform("uTexture"), 0);
  }
  set.overlayViewProjection = set.overlay.Uniform("uViewProjection");
  set.uiScreen = set.ui.Uniform("uScreen");
  set.skyTop = set.sky.Uniform("uTop");
  set.skyBottom = set.sky.Uniform("uBottom");
  return set;
}

void GlRenderer::SetBlending(bool on) const {
  if (counting_) {
    glEnable(GL_BLEND);  // every fragment written adds its one
    glBlendFunc(GL_ONE, GL_ONE);
  } else if (on) {
    glEnable(GL_BLEND);
    // Straight alpha for colour; the target's alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

GlRenderer::GlRenderer(GlRendererSettings settings, FontAtlas font)
    : settings_(std::move(settings)), font_(std::move(font)), scratch_(std::make_unique<FrameScratch>()) {
  textures_.UploadFont(font_);
  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &overlayArray_);
  glGenBuffers(1, &overlayBuffer_);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  SetFloatAttribute(0, 3, sizeof(OverlayVertex), offsetof(OverlayVertex, position));
  SetFloatAttribute(1, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, uv));
  SetFloatAttribute(2, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, color));
  SetFloatAttribute(3, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, shape));

  glGenVertexArrays(1, &uiArray_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiArray_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  SetFloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  SetFloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  SetFloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  SetFloatAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, local));
  SetFloatAttribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, params));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &overlayArray_);
  glDeleteBuffers(1, &overlayBuffer_);
  glDeleteVertexArrays(1, &uiArray_);
  glDeleteBuffers(1, &uiBuffer_);
}

void GlRenderer::Render(Scene& scene, GlRenderTarget& target, float renderScale) {
  counts_ = {};
  const Vec2 screen(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  const Camera* camera = Camera::Main(scene);
  // The 3D scene goes through a target of its own when it is drawn smaller than the screen, or
  // when the screen's target has no depth buffer; else straight into the screen's target.
  const PixelSize sceneSize = ScaledSceneSize({target.Width(), target.Height()}, renderScale);
  const bool scaled = camera && (sceneSize != PixelSize{target.Width(), target.Height()} || !target.HasDepth());
  if (scaled && !sceneTarget_) sceneTarget_ = std::make_unique<GlRenderTarget>();
  if (!scaled) sceneTarget_.reset();  // its memory goes back while the scene is drawn at full size
  GlRenderTarget& drawn = scaled && sceneTarget_->Resize(sceneSize.width, sceneSize.height) ? *sceneTarget_ : target;
  counts_.sceneWidth = drawn.Width();
  counts_.sceneHeight = drawn.Height();

  drawn.Bind();
  glDisable(GL_SCISSOR_TEST);
  if (counting_) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);

  if (!camera) DrawSky(settings_.skyTop, settings_.skyBottom);
  if (camera) {
    View view;
    const Mat4 viewMatrix = camera->ViewMatrix();
    // The screen's aspect, not the scaled target's (rounded) one: the picture is stretched back.
    view.viewProjection = camera->ProjectionMatrix(screen.x / screen.y) * viewMatrix;
    const Mat4 cameraToWorld = glm::inverse(viewMatrix);
    view.frame = ViewFrame{Vec3(cameraToWorld[3]), glm::normalize(Vec3(cameraToWorld[0])),
                           glm::normalize(Vec3(cameraToWorld[1]))};
    view.frustum = Frustum(view.viewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    DrawMeshes(scene, view, false);
    // After the opaque meshes, so the depth test spares the pixels they cover: the camera's
    // background at the top, paling towards the horizon.
    const Rgba top = camera->backgroundColor;
    DrawSky(top, Lerp(top, Rgba{1.0f, 1.0f, 1.0f, 1.0f}, kHorizonPaling));
    DrawMeshes(scene, view, true);
    DrawOverlays(scene, view);
  }
  // Scaled up with linear filtering; the UI then goes on top at the screen's full resolution.
  if (&drawn != &target) {
    {
      const DriverAllocationScope driverWork;  // the driver's blit program, made on first use
      drawn.BlitTo(target);
    }
    target.Bind();
  }
  DrawUi(scene, screen);
  glBindVertexArray(0);

  if (++frames_ % kSweepEveryFrames == 0) {
    meshes_.Sweep();
    meshPrograms_.Sweep();
    if (countingMeshPrograms_) countingMeshPrograms_->Sweep();
    textures_.Sweep();
    textLayouts_.Sweep();
  }
}

void GlRenderer::DrawSky(Rgba top, Rgba bottom) {
  // Opaque at the far plane, so the depth test leaves it only the pixels nothing covers: a
  // gradient of two colours, the cheapest fragment there is.
  screenSet_->sky.Use();
  glUniform4f(screenSet_->skyTop, top.r, top.g, top.b, 1.0f);
  glUniform4f(screenSet_->skyBottom, bottom.r, bottom.g, bottom.b, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  SetBlending(false);
  glBindVertexArray(uiArray_);  // any array: the sky reads no attributes
  {
    const DriverAllocationScope driverWork;
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  ++counts_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(Scene& scene, const View& view, bool transparent) {
  const RenderRegistry* registry = scene.FindSystem<RenderRegistry>();
  if (!registry) return;

  // One draw per (mesh, material) among opaque renderers, the draw nearest the eye first;
  // transparent ones one by one, far first.
  std::vector<MeshItem>& items = scratch_->meshItems;
  items.clear();
  const std::vector<MeshRenderer*>& renderers = registry->MeshRenderers();
  // Pixels a unit spans one unit in front of the eye: half the viewport's height times the
  // projection's vertical scale (the length of the view-projection's second row).
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const Mat4& vp = view.viewProjection;
  const float pixelsPerUnit = 0.5f * static_cast<float>(viewport[3]) * glm::length(Vec3(vp[0][1], vp[1][1], vp[2][1]));
  for (std::size_t order = 0; order < renderers.size(); ++order) {
    const MeshRenderer* renderer = renderers[order];
    if (!renderer->drawn || !renderer->mesh || !renderer->material || renderer->material->transparent != transparent) {
      continue;
    }
    // Both the world matrix and the mesh's bounds are cached where they live.
    const Mat4 model = renderer->gameObject().transform().LocalToWorldMatrix();
    const Mesh& mesh = *renderer->mesh;
    const Vec3 centre = Vec3(model * Vec4(mesh.BoundsCentre(), 1.0f));
    const float radius = mesh.BoundsRadius() * MaxScale(model);
    if (!view.frustum.SphereVisible(centre, radius)) continue;
    // Drawn a few pixels across, the built-in shading takes a coarse copy: the same outline
    // and colours in a fraction of the triangles, which is what this pipeline pays for.
    const float distance = glm::distance(centre, view.frame.position);
    const bool small = !renderer->material->shader && distance > radius &&
                       radius * pixelsPerUnit < kCoarseBelowPixels * distance;
    const GlMeshCache::Entry* full = meshes_.Get(renderer->mesh);
    const GlMeshCache::Entry* uploaded = small && full ? meshes_.GetCoarse(renderer->mesh) : full;
    if (!uploaded) continue;
    if (uploaded != full) ++counts_.coarseInstances;

    const MeshRenderer::ShadingColors& colors = renderer->EffectiveShadingColors();
    const MeshInstance instance{model, ToVec4(colors.lit), ToVec4(colors.shade), ToVec4(colors.band),
                                renderer->shaderParams};
    // Ground layers sort by height, the top one first: a ray down meets the higher first.
    const std::optional<float> groundDepth =
        transparent ? std::nullopt : GroundDepth(view.frame.position, model, mesh.BoundsMin(), mesh.BoundsMax());
    const bool surrounds = distance < radius;
    const bool underView = groundDepth || surrounds;
    const float sortDistance = groundDepth ? *groundDepth
                               : surrounds ? DistanceToBox(view.frame.position, model, mesh.BoundsMin(), mesh.BoundsMax())
                                           : distance - radius;
    items.push_back(MeshItem{&mesh, renderer->material.get(), uploaded, instance, distance, radius, order, underView,
                             sortDistance});
  }
  if (items.empty()) return;

  std::vector<MeshRun>& runs = scratch_->meshRuns;
  std::vector<MeshInstance>& instances = scratch_->instances;
  runs.clear();
  instances.resize(items.size());
  if (transparent) {
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
      return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    for (std::size_t i = 0; i < items.size(); ++i) {
      runs.push_back(MeshRun{items[i].mesh, items[i].material, items[i].uploaded, i, 1, items[i].distance, false});
      instances[i] = items[i].instance;
    }
  } else {
    // Group without sorting: number each item's run, count the runs, then lay the instances out
    // run after run, each run in registry order.
    std::vector<std::uint32_t>& itemRuns = scratch_->itemRuns;
    itemRuns.resize(items.size());
    scratch_->runTable.Reset(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      itemRuns[i] = scratch_->runTable.RunOf(items[i], runs);
      MeshRun& run = runs[itemRuns[i]];
      run.nearest = run.count == 0 ? items[i].sortDistance : std::min(run.nearest, items[i].sortDistance);
      run.underView = run.underView && items[i].underView;
      ++run.count;
    }
    // Nearest run first, so the depth test spares the shading of what it hides; what lies under
    // the view (the ground, mostly hidden under everything that stands on it) after all the rest.
    // Ties (and coplanar surfaces) keep the order the pairs first showed up in.
    std::vector<std::uint32_t>& renumbered = scratch_->runOrder;
    renumbered.resize(runs.size());
    for (std::uint32_t i = 0; i < runs.size(); ++i) renumbered[i] = i;
    std::sort(renumbered.begin(), renumbered.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (runs[a].underView != runs[b].underView) return runs[b].underView;
      return runs[a].nearest != runs[b].nearest ? runs[a].nearest < runs[b].nearest : a < b;
    });
    std::size_t next = 0;
    for (std::uint32_t index : renumbered) {
      MeshRun& run = runs[index];
      run.begin = next;
      next += run.count;
      run.count = 0;
    }
    // Within a run, too, nearest first: a run's items overlap (the steps of one stand).
    std::vector<std::uint32_t>& nearFirst = scratch_->itemOrder;
    nearFirst.resize(items.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) nearFirst[i] = i;
    std::sort(nearFirst.begin(), nearFirst.end(), [&](std::uint32_t a, std::uint32_t b) {
      return items[a].sortDistance != items[b].sortDistance ? items[a].sortDistance < items[b].sortDistance : a < b;
    });
    for (std::uint32_t i : nearFirst) {
      MeshRun& run = runs[itemRuns[i]];
      instances[run.begin + run.count++] = items[i].instance;
    }
    std::sort(runs.begin(), runs.end(), [](const MeshRun& a, const MeshRun& b) { return a.begin < b.begin; });
  }

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);

  const Vec3 towardsLight = glm::normalize(settings_.towardsLight);
  SetBlending(transparent);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  glActiveTexture(GL_TEXTURE0);

  // Halfway through the opaque pass's triangles the driver gets what it has so far: a software
  // driver then fills those pixels on its own threads while this one goes on setting up the
  // rest (a hardware one loses nothing by it).
  std::size_t triangles = 0;
  for (const MeshRun& run : runs) triangles += run.count * static_cast<std::size_t>(run.uploaded->indexCount / 3);
  std::size_t handOverAt = transparent ? std::numeric_limits<std::size_t>::max() : triangles / 2;
  std::size_t sent = 0;

  const GlMeshProgram* current = nullptr;
  for (const MeshRun& run : runs) {
    if (sent >= handOverAt) {
      glFlush();
      handOverAt = std::numeric_limits<std::size_t>::max();
    }
    sent += run.count * static_cast<std::size_t>(run.uploaded->indexCount / 3);
    const Material& material = *run.material;
    const GlMeshCache::Entry& mesh = *run.uploaded;
    GlMeshProgram* program = meshSet_->For(material, mesh.faceted);
    if (!program) continue;
    if (program != current) {
      program->Use();
      program->SetView(view.viewProjection, towardsLight, view.frame.position);
      current = program;
    }
    program->SetMaterial(material);
    if (program->SamplesTexture()) glBindTexture(GL_TEXTURE_2D, textures_.Get(material.MainTexture()));
    material.doubleSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);

    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = run.begin * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
      SetFloatAttribute(3 + column, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + column * sizeof(Vec4));
      glVertexAttribDivisor(3 + column, 1);
    }
    const std::size_t perInstance[4] = {offsetof(MeshInstance, lit), offsetof(MeshInstance, shade),
                                        offsetof(MeshInstance, band), offsetof(MeshInstance, params)};
    for (GLuint i = 0; i < 4; ++i) {
      SetFloatAttribute(7 + i, 4, sizeof(MeshInstance), base + perInstance[i]);
      glVertexAttribDivisor(7 + i, 1);
    }
    const auto count = static_cast<GLsizei>(run.count);
    {
      const DriverAllocationScope driverWork;
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    }
    ++counts_.drawCalls;
    counts_.meshInstances += count;
    counts_.meshTriangles += static_cast<long>(count) * (mesh.indexCount / 3);
    if (count > 1) ++counts_.instancedBatches;
  }
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverlays(Scene& scene, const View& view) {
  const RenderRegistry* registry = scene.FindSystem<RenderRegistry>();
  if (!registry) return;

  // Blob shadows lie on the ground under everything else: drawn first, unsorted, lifted.
  std::vector<OverlayVertex>& vertices = scratch_->overlayVertices;
  vertices.clear();
  for (const MeshRenderer* renderer : registry->MeshRenderers()) {
    if (!renderer->castsBlobShadow) continue;
    const Transform& transform = renderer->gameObject().transform();
    const Vec3 position = transform.Position();
    const Vec3 scale = glm::abs(transform.LossyScale());
    const float radius = renderer->blobShadowRadius * std::max(scale.x, scale.z);
    const float height = std::max(position.y - renderer->blobShadowGroundHeight, 0.0f);
    const float fade = 1.0f - std::clamp(height / (kShadowFadeRadii * std::max(radius, 1e-3f)), 0.0f, 1.0f);
    if (radius <= 0.0f || fade <= 0.0f) continue;
    AppendGroundDisc(vertices, Vec3(position.x, renderer->blobShadowGroundHeight, position.z), radius,
                     Rgba{0.0f, 0.0f, 0.0f, kShadowOpacity * fade});
  }
  std::vector<Batch>& batches = scratch_->batches;
  batches.clear();
  if (!vertices.empty()) batches.push_back(Batch{textures_.White(), 0, static_cast<GLsizei>(vertices.size()), true});

  // Everything else is blended in one far-to-near order.
  std::vector<OverlayVertex>& scratch = scratch_->overlayPieces;
  std::vector<OverlayItem>& items = scratch_->overlayItems;
  scratch.clear();
  items.clear();
  const auto addItem = [&](Vec3 at, int sortingOrder, GLuint texture, std::size_t begin) {
    if (scratch.size() > begin) {
      items.push_back(OverlayItem{glm::distance(at, view.frame.position), sortingOrder, items.size(), texture, begin,
                                  scratch.size() - begin});
    }
  };

  for (const LineRenderer* line : registry->LineRenderers()) {
    std::vector<Vec3>& points = scratch_->linePoints;
    line->WorldPositions(points);
    if (points.size() < 2) continue;
    Vec3 centre(0.0f);
    for (const Vec3& p : points) centre += p / static_cast<float>(points.size());
    const std::size_t begin = scratch.size();
    AppendRibbon(scratch, points, line->width, line->loop, view.frame, line->color, scratch_->ribbon, line->rounding);
    addItem(centre, 0, textures_.White(), begin);
  }
  for (const TextMesh* text : registry->TextMeshes()) {
    const TextBlock& block = textLayouts_.Get(*text, text->TextVersion(), text->CodePoints(), text->anchor,
                                              text->alignment, text->lineSpacing);
    const std::size_t begin = scratch.size();
    AppendTextBlock(scratch, block, text->characterSize, text->gameObject().transform().LocalToWorldMatrix(), text->color);
    addItem(text->gameObject().transform().Position(), 0, textures_.Font(), begin);
  }
  for (const SpriteRenderer* sprite : registry->SpriteRenderers()) {
    const Transform& transform = sprite->gameObject().transform();
    const OverlayShape shape = sprite->shape == SpriteShape::Disc   ? OverlayShape::Disc
                               : sprite->shape == SpriteShape::Ring ? OverlayShape::Ring
                                                                    : OverlayShape::Rectangle;
    const std::size_t begin = scratch.size();
    if (sprite->facing == SpriteFacing::Billboard) {
      const Vec3 scale = transform.LossyScale();
      AppendBillboard(scratch, transform.Position(), sprite->size * Vec2(scale.x, scale.y), view.frame, sprite->color,
                      shape, sprite->ringInnerFraction);
    } else {
      const Vec2 half = sprite->size * 0.5f;
      const Vec3 corners[4] = {transform.TransformPoint(Vec3(-half.x, -half.y, 0.0f)),
                               transform.TransformPoint(Vec3(half.x, -half.y, 0.0f)),
                               transform.TransformPoint(Vec3(half.x, half.y, 0.0f)),
                               transform.TransformPoint(Vec3(-half.x, half.y, 0.0f))};
      AppendQuad(scratch, corners, sprite->color, shape, sprite->ringInnerFraction);
    }
    addItem(transform.Position(), sprite->sortingOrder, textures_.Get(sprite->texture), begin);
  }
  for (const ParticleSystem* system : registry->ParticleSystems()) {
    const Transform& transform = system->gameObject().transform();
    const Mat4 toWorld = transform.LocalToWorldMatrix();
    const std::size_t begin = scratch.size();
    for (const Particle& particle : system->Particles()) {
      const Vec3 at = system->SimulatesInWorldSpace() ? particle.position : Vec3(toWorld * Vec4(particle.position, 1.0f));
      AppendBillboard(scratch, at, Vec2(particle.size), view.frame, particle.color, OverlayShape::SoftDisc,
                      kParticleSoftStart);
    }
    addItem(transform.Position(), 0, textures_.White(), begin);
  }

  std::sort(items.begin(), items.end(), [](const OverlayItem& a, const OverlayItem& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.order < b.order;
  });
  for (const OverlayItem& item : items) {
    const auto first = static_cast<GLint>(vertices.size());
    vertices.insert(vertices.end(), scratch.begin() + static_cast<std::ptrdiff_t>(item.begin),
                    scratch.begin() + static_cast<std::ptrdiff_t>(item.begin + item.count));
    if (!batches.empty() && !batches.back().lifted && batches.back().texture == item.texture) {
      batches.back().count += static_cast<GLsizei>(item.count);
    } else {
      batches.push_back(Batch{item.texture, first, static_cast<GLsizei>(item.count), false});
    }
  }
  DrawOverlayBatches(vertices, batches, view);
}

void GlRenderer::DrawOverlayBatches(const std::vector<OverlayVertex>& vertices, const std::vector<Batch>& batches,
                                    const View& view) {
  if (vertices.empty()) return;
  screenSet_->overlay.Use();
  glUniformMatrix4fv(screenSet_->overlayViewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
  glBindVertexArray(overlayArray_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
               GL_STREAM_DRAW);
  SetBlending(true);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches) {
    if (batch.lifted) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    {
      const DriverAllocationScope driverWork;
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++counts_.drawCalls;
  }
  counts_.overlayQuads += static_cast<int>(vertices.size() / 6);
  glDepthMask(GL_TRUE);
  SetBlending(false);
}

void GlRenderer::DrawUi(Scene& scene, Vec2 screen) {
  const CanvasRegistry* registry = scene.FindSystem<CanvasRegistry>();
  if (!registry) return;
  std::vector<UiVertex>& vertices = scratch_->uiVertices;
  std::vector<Batch>& batches = scratch_->batches;
  std::vector<UiDrawItem>& items = scratch_->uiItems;
  vertices.clear();
  batches.clear();
  for (const Canvas* canvas : registry->SortedCanvases()) {
    items.clear();
    CollectUiDrawList(*canvas, screen, items);
    for (const UiDrawItem& item : items) {
      const auto first = static_cast<GLint>(vertices.size());
      GLuint texture = textures_.Font();
      if (item.image) {
        AppendUiImage(vertices, item);
        texture = textures_.Get(item.image->texture);
      } else if (item.text) {
        const UIText& text = *item.text;
        AppendUiText(vertices,
                     textLayouts_.Get(text, text.TextVersion(), text.CodePoints(), text.anchor, text.alignment,
                                      text.lineSpacing),
                     item);
      }
      const auto count = static_cast<GLsizei>(vertices.size()) - first;
      if (count == 0) continue;
      if (!batches.empty() && batches.back().texture == texture) {
        batches.back().count += count;
      } else {
        batches.push_back(Batch{texture, first, count, false});
      }
    }
  }
  counts_.uiQuads += static_cast<int>(vertices.size() / 6);
  DrawUiBatches(vertices, batches, screen);
}

void GlRenderer::DrawUiBatches(const std::vector<UiVertex>& vertices, std::span<const Batch> batches, Vec2 screen) {
  if (vertices.empty()) return;
  screenSet_->ui.Use();
  glUniform2f(screenSet_->uiScreen, screen.x, screen.y);
  glBindVertexArray(uiArray_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlending(true);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    {
      const DriverAllocationScope driverWork;
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    ++counts_.drawCalls;
  }
  SetBlending(false);
  glDepthMask(GL_TRUE);
}

double GlRenderer::CountFragments(Scene& scene, GlRenderTarget& target) {
  if (!countingMeshPrograms_) {
    auto meshes = GlMeshPrograms::Build(true);
    auto screen = BuildScreenPrograms(true);
    const std::string* error = std::get_if<std::string>(&meshes);
    if (!error) error = std::get_if<std::string>(&screen);
    if (error) {
      Log::Error(*error + "; fragments are not counted");
      return -1.0;
    }
    countingMeshPrograms_ = std::make_unique<GlMeshPrograms>(std::move(std::get<GlMeshPrograms>(meshes)));
    countingScreenPrograms_ = std::make_unique<ScreenPrograms>(std::move(std::get<ScreenPrograms>(screen)));
  }
  counting_ = true;
  meshSet_ = countingMeshPrograms_.get();
  screenSet_ = countingScreenPrograms_.get();
  Render(scene, target, 1.0f);
  counting_ = false;
  meshSet_ = &meshPrograms_;
  screenSet_ = &screenPrograms_;
  SetBlending(false);

  const std::vector<std::uint8_t> pixels = target.ReadPixels();
  double fragments = 0.0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) fragments += pixels[i];
  const double area = static_cast<double>(target.Width()) * static_cast<double>(target.Height());
  return area > 0.0 ? fragments / area : 0.0;
}

}  // namespace engine
