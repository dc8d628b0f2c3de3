#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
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

void SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Straight alpha for colour; the target's alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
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

std::variant<std::unique_ptr<GlRenderer>, std::string> GlRenderer::Create(GlRendererSettings settings) {
  auto font = FontAtlas::Load(settings.fontFile);
  if (auto* error = std::get_if<std::string>(&font)) return *error;
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(settings), std::move(std::get<FontAtlas>(font))));
  const std::pair<GlProgram*, std::array<std::string_view, 3>> programs[] = {
      {&renderer->meshProgram_, {"mesh", GlShaders::kMeshVertex, GlShaders::kMeshFragment}},
      {&renderer->overlayProgram_, {"overlay", GlShaders::kOverlayVertex, GlShaders::kOverlayFragment}},
      {&renderer->uiProgram_, {"ui", GlShaders::kUiVertex, GlShaders::kUiFragment}},
  };
  for (const auto& [program, source] : programs) {
    auto built = GlProgram::Build(source[0], source[1], source[2]);
    if (auto* error = std::get_if<std::string>(&built)) return *error;
    *program = std::move(std::get<GlProgram>(built));
    program->Use();
    glUniform1i(program->Uniform("uTexture"), 0);
  }
  return renderer;
}

GlRenderer::GlRenderer(GlRendererSettings settings, FontAtlas font)
    : settings_(std::move(settings)), font_(std::move(font)) {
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

void GlRenderer::Render(Scene& scene, GlRenderTarget& target) {
  counts_ = {};
  target.Bind();
  const Vec2 screen(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);

  const Camera* camera = Camera::Main(scene);
  if (!camera) DrawSky(screen, settings_.skyTop, settings_.skyBottom);
  if (camera) {
    View view;
    const Mat4 viewMatrix = camera->ViewMatrix();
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
    DrawSky(screen, top, Lerp(top, Rgba{1.0f, 1.0f, 1.0f, 1.0f}, kHorizonPaling));
    DrawMeshes(scene, view, true);
    DrawOverlays(scene, view);
  }
  DrawUi(scene, screen);
  glBindVertexArray(0);

  if (++frames_ % kSweepEveryFrames == 0) {
    meshes_.Sweep();
    textures_.Sweep();
  }
}

void GlRenderer::DrawSky(Vec2 screen, Rgba top, Rgba bottom) {
  std::vector<UiVertex> vertices;
  AppendUiRect(vertices, Rect{0.0f, 0.0f, screen.x, screen.y}, 0.0f, Rgba{bottom.r, bottom.g, bottom.b, 1.0f},
               Rgba{top.r, top.g, top.b, 1.0f});
  DrawUiBatches(vertices, {Batch{textures_.White(), 0, static_cast<GLsizei>(vertices.size())}}, screen, true);
}

void GlRenderer::DrawMeshes(Scene& scene, const View& view, bool transparent) {
  const RenderRegistry* registry = scene.FindSystem<RenderRegistry>();
  if (!registry) return;

  // One draw per (mesh, material) among opaque renderers; transparent ones one by one, far first.
  struct Draw {
    const GlMeshCache::Entry* mesh;
    const Material* material;
    std::vector<MeshInstance> instances;
    float distance = 0.0f;
  };
  std::vector<Draw> draws;
  std::map<std::pair<const Mesh*, const Material*>, std::size_t> groups;
  for (const MeshRenderer* renderer : registry->MeshRenderers()) {
    if (!renderer->mesh || !renderer->material || renderer->material->transparent != transparent) continue;
    const Mat4 model = renderer->gameObject().transform().LocalToWorldMatrix();
    const Mesh& mesh = *renderer->mesh;
    const Vec3 centre = Vec3(model * Vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
    const float radius = glm::length(mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f * MaxScale(model);
    if (!view.frustum.SphereVisible(centre, radius)) continue;
    const GlMeshCache::Entry* uploaded = meshes_.Get(renderer->mesh);
    if (!uploaded) continue;

    MeshInstance instance{model, ToVec4(renderer->EffectiveColor(ShaderProperty::kColor)),
                          ToVec4(renderer->EffectiveColor(ShaderProperty::kColorDim)),
                          ToVec4(renderer->EffectiveColor(ShaderProperty::kColorDimSteps))};
    if (transparent) {
      draws.push_back(Draw{uploaded, renderer->material.get(), {instance}, glm::distance(centre, view.frame.position)});
      continue;
    }
    const auto key = std::make_pair(renderer->mesh.get(), renderer->material.get());
    auto [found, added] = groups.try_emplace(key, draws.size());
    if (added) draws.push_back(Draw{uploaded, renderer->material.get(), {}, 0.0f});
    draws[found->second].instances.push_back(instance);
  }
  if (draws.empty()) return;
  if (transparent) {
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
  }

  std::vector<MeshInstance> all;
  for (const Draw& draw : draws) all.insert(all.end(), draw.instances.begin(), draw.instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshInstance)), all.data(), GL_STREAM_DRAW);

  meshProgram_.Use();
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
  const Vec3 towardsLight = glm::normalize(settings_.towardsLight);
  glUniform3f(meshProgram_.Uniform("uToLight"), towardsLight.x, towardsLight.y, towardsLight.z);
  const GLint textureScale = meshProgram_.Uniform("uTextureScale");
  const GLint textureOffset = meshProgram_.Uniform("uTextureOffset");
  const GLint unlit = meshProgram_.Uniform("uUnlit");
  SetBlending(transparent);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  glActiveTexture(GL_TEXTURE0);

  std::size_t firstInstance = 0;
  for (const Draw& draw : draws) {
    const Material& material = *draw.material;
    material.doubleSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(material.MainTexture()));
    glUniform2f(textureScale, material.MainTextureScale().x, material.MainTextureScale().y);
    glUniform2f(textureOffset, material.MainTextureOffset().x, material.MainTextureOffset().y);
    glUniform1f(unlit, material.shading == MaterialShading::Unlit ? 1.0f : 0.0f);

    glBindVertexArray(draw.mesh->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
      SetFloatAttribute(3 + column, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + column * sizeof(Vec4));
      glVertexAttribDivisor(3 + column, 1);
    }
    const std::size_t colours[3] = {offsetof(MeshInstance, lit), offsetof(MeshInstance, shade), offsetof(MeshInstance, band)};
    for (GLuint i = 0; i < 3; ++i) {
      SetFloatAttribute(7 + i, 4, sizeof(MeshInstance), base + colours[i]);
      glVertexAttribDivisor(7 + i, 1);
    }
    const auto count = static_cast<GLsizei>(draw.instances.size());
    {
      const DriverAllocationScope driverWork;
      glDrawElementsInstanced(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    }
    firstInstance += draw.instances.size();
    ++counts_.drawCalls;
    counts_.meshInstances += count;
    if (count > 1) ++counts_.instancedBatches;
  }
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverlays(Scene& scene, const View& view) {
  const RenderRegistry* registry = scene.FindSystem<RenderRegistry>();
  if (!registry) return;

  // Blob shadows lie on the ground under everything else: drawn first, unsorted, lifted.
  std::vector<OverlayVertex> vertices;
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
  std::vector<Batch> batches;
  if (!vertices.empty()) batches.push_back(Batch{textures_.White(), 0, static_cast<GLsizei>(vertices.size()), true});

  // Everything else is blended in one far-to-near order.
  struct Item {
    float distance;
    int sortingOrder;
    GLuint texture;
    std::size_t begin, count;
  };
  std::vector<OverlayVertex> scratch;
  std::vector<Item> items;
  const auto addItem = [&](Vec3 at, int sortingOrder, GLuint texture, std::size_t begin) {
    if (scratch.size() > begin) {
      items.push_back(Item{glm::distance(at, view.frame.position), sortingOrder, texture, begin, scratch.size() - begin});
    }
  };

  for (const LineRenderer* line : registry->LineRenderers()) {
    const std::vector<Vec3> points = line->WorldPositions();
    if (points.size() < 2) continue;
    Vec3 centre(0.0f);
    for (const Vec3& p : points) centre += p / static_cast<float>(points.size());
    const std::size_t begin = scratch.size();
    AppendRibbon(scratch, points, line->width, line->loop, view.frame, line->color);
    addItem(centre, 0, textures_.White(), begin);
  }
  for (const TextMesh* text : registry->TextMeshes()) {
    const std::vector<char32_t> codePoints = text->CodePoints();
    const TextBlock block = LayOutText(font_, codePoints, text->anchor, text->alignment, text->lineSpacing);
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

  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sortingOrder < b.sortingOrder;
  });
  for (const Item& item : items) {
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
  overlayProgram_.Use();
  glUniformMatrix4fv(overlayProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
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
  const RenderRegistry* registry = scene.FindSystem<RenderRegistry>();
  if (!registry) return;
  std::vector<UiVertex> vertices;
  std::vector<Batch> batches;
  for (const Canvas* canvas : registry->SortedCanvases()) {
    for (const UiDrawItem& item : CollectUiDrawList(*canvas, screen)) {
      const auto first = static_cast<GLint>(vertices.size());
      GLuint texture = textures_.Font();
      if (item.image) {
        AppendUiImage(vertices, item);
        texture = textures_.Get(item.image->texture);
      } else if (item.text) {
        AppendUiText(vertices, font_, item);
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
  DrawUiBatches(vertices, batches, screen, false);
}

void GlRenderer::DrawUiBatches(const std::vector<UiVertex>& vertices, const std::vector<Batch>& batches, Vec2 screen,
                               bool sky) {
  if (vertices.empty()) return;
  uiProgram_.Use();
  glUniform2f(uiProgram_.Uniform("uScreen"), screen.x, screen.y);
  // The sky is opaque and sits at the far plane, behind what is drawn; the UI lies over all.
  glUniform1f(uiProgram_.Uniform("uDepth"), sky ? 1.0f : 0.0f);
  glBindVertexArray(uiArray_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  if (sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_CULL_FACE);
  SetBlending(!sky);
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

}  // namespace engine
