/*
 * Builds the mesh pass's shader programs and picks one for each material. The built-in variants
 * are compiled together up front, while a material's own shader is compiled the first time it is
 * asked for and then kept under its source's address. A draw asks for the program, makes it
 * current, sets the view once and then the material for each run, since uniform calls write to
 * whichever program is in use. Sweeping drops programs whose source has died.
 */
#include "engine/render/gl/GlMeshPrograms.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

GlMeshProgram::GlMeshProgram(GlProgram program) : program_(std::move(program)) {
  program_.Use();
  // The sampler reads texture unit 0, the unit the renderer makes active before binding. The
  // program must already be in use here.
  glUniform1i(program_.Uniform("uTexture"), 0);
  viewProjection_ = program_.Uniform("uViewProjection");
  toLight_ = program_.Uniform("uToLight");
  eye_ = program_.Uniform("uEye");
  textureScale_ = program_.Uniform("uTextureScale");
  textureOffset_ = program_.Uniform("uTextureOffset");
  // A location of -1 means the linked program has no such sampler, so the renderer skips the
  // texture bind.
  samplesTexture_ = program_.Uniform("uTexture") >= 0;
}

void GlMeshProgram::SetView(const Mat4& viewProjection, Vec3 towardsLight, Vec3 eye) const {
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3f(toLight_, towardsLight.x, towardsLight.y, towardsLight.z);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
}

void GlMeshProgram::SetMaterial(const Material& material) {
  if (textureScale_ >= 0) glUniform2f(textureScale_, material.MainTextureScale().x, material.MainTextureScale().y);
  if (textureOffset_ >= 0) glUniform2f(textureOffset_, material.MainTextureOffset().x, material.MainTextureOffset().y);
  for (const auto& [name, value] : material.Floats()) {
    auto at = floats_.find(name);
    // A missing uniform is cached as -1 too, so its name is not looked up again for later draws.
    if (at == floats_.end()) at = floats_.emplace(name, program_.Uniform(name.c_str())).first;
    if (at->second >= 0) glUniform1f(at->second, value);
  }
}

std::variant<GlMeshPrograms, std::string> GlMeshPrograms::Build(bool counting) {
  using GlShaders::MeshLighting;
  GlMeshPrograms programs;
  programs.counting_ = counting;
  for (int textured = 0; textured < 2; ++textured) {
    for (MeshLighting lighting : {MeshLighting::Toon, MeshLighting::FacetedToon, MeshLighting::Unlit}) {
      const std::string name = std::string("mesh") + (textured ? " textured" : "") +
                               (lighting == MeshLighting::Unlit         ? " unlit"
                                : lighting == MeshLighting::FacetedToon ? " faceted"
                                                                        : "");
      const std::string fragment = GlShaders::MeshSource(GlShaders::kMeshFragment, textured, lighting);
      auto built = GlProgram::Build(name, GlShaders::MeshSource(GlShaders::kMeshVertex, textured, lighting),
                                    counting ? GlShaders::CountingFragment(fragment) : fragment);
      // Programs already built are destroyed with the local set, so a caller gets all six or none.
      if (auto* error = std::get_if<std::string>(&built)) return *error;
      programs.builtIn_[BuiltInIndex(textured != 0, lighting)] =
          std::make_unique<GlMeshProgram>(std::move(std::get<GlProgram>(built)));
    }
  }
  return programs;
}

GlMeshProgram* GlMeshPrograms::For(const Material& material, bool facetedMesh) {
  if (!material.shader) {
    // Build fills every slot or fails, so one empty slot means the set was default-constructed.
    if (!builtIn_[0]) return nullptr;
    const std::shared_ptr<Texture> texture = material.MainTexture();
    // A texture with a zero side counts as none, giving the untextured variant.
    const bool textured = texture && texture->Width() > 0 && texture->Height() > 0;
    using GlShaders::MeshLighting;
    const MeshLighting lighting = material.shading == MaterialShading::Unlit ? MeshLighting::Unlit
                                  : facetedMesh                             ? MeshLighting::FacetedToon
                                                                            : MeshLighting::Toon;
    return builtIn_[BuiltInIndex(textured, lighting)].get();
  }
  const ShaderCode* code = material.shader.get();
  // A new entry's empty weak pointer locks to null, which never equals the non-null shader, so it
  // falls through to the build.
  Custom& custom = custom_[code];
  // A different source may live at a freed one's address: the weak pointer tells them apart.
  if (custom.code.lock() == material.shader) return custom.program.get();
  // Recorded before building: after a failure, later calls match this source and return the null
  // program without compiling or logging again.
  custom.code = material.shader;
  custom.program.reset();
  auto built = GlProgram::Build(code->name, code->vertex,
                                counting_ ? GlShaders::CountingFragment(code->fragment) : std::string(code->fragment));
  if (auto* error = std::get_if<std::string>(&built)) {
    Log::Error(*error + "; its meshes are not drawn");
    return nullptr;
  }
  custom.program = std::make_unique<GlMeshProgram>(std::move(std::get<GlProgram>(built)));
  return custom.program.get();
}

void GlMeshPrograms::Sweep() {
  // Erasing an entry destroys its program, so pointers obtained for that source must not be used
  // afterwards.
  std::erase_if(custom_, [](const auto& entry) { return entry.second.code.expired(); });
}

}  // namespace engine
