#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include <GLES3/gl3.h>

#include "engine/render/Material.h"
#include "engine/render/ShaderCode.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

/// One program of the mesh pass and where its uniforms are.
class GlMeshProgram {
 public:
  explicit GlMeshProgram(GlProgram program);
  void Use() const { program_.Use(); }
  /// Sets the uniforms that stay the same for a whole pass (ignored when the program has none).
  void SetView(const Mat4& viewProjection, Vec3 towardsLight, Vec3 eye) const;
  /// Sets what `material` gives this program: its texture tiling and, by name, its floats.
  void SetMaterial(const Material& material);
  /// Whether the program reads the main texture at all.
  bool SamplesTexture() const { return samplesTexture_; }

 private:
  GlProgram program_;
  GLint viewProjection_ = -1, toLight_ = -1, eye_ = -1, textureScale_ = -1, textureOffset_ = -1;
  bool samplesTexture_ = false;
  std::unordered_map<std::string, GLint> floats_;  // looked up the first time each name is set
};

/// The mesh pass's programs: the six built-in variants (toon per pixel, toon per vertex or unlit,
/// each with or without the main texture) made at once, and the content's own (ShaderCode) built on first use and freed
/// by Sweep once no material holds their source. Needs a current GL context for its whole life.
class GlMeshPrograms {
 public:
  /// The built-in programs, or the error of the first that did not build. `counting`: each
  /// program's fragment stage counts instead of shading (GlShaders::CountingFragment), the
  /// content's own too.
  static std::variant<GlMeshPrograms, std::string> Build(bool counting = false);
  /// No programs at all (For gives null) until one from Build is moved in.
  GlMeshPrograms() = default;

  /// The program `material` draws a mesh with; `facetedMesh` tells that every triangle of the
  /// mesh has one normal at all three corners (see GlMeshCache). Null when the material's own
  /// shader did not build (reported once).
  GlMeshProgram* For(const Material& material, bool facetedMesh);
  /// Frees the programs of sources nobody holds any more.
  void Sweep();

 private:
  struct Custom {
    std::weak_ptr<const ShaderCode> code;
    std::unique_ptr<GlMeshProgram> program;  // null: did not build
  };
  static std::size_t BuiltInIndex(bool textured, GlShaders::MeshLighting lighting) {
    return (textured ? 3 : 0) + static_cast<std::size_t>(lighting);
  }
  std::array<std::unique_ptr<GlMeshProgram>, 6> builtIn_;  // [BuiltInIndex]
  std::unordered_map<const ShaderCode*, Custom> custom_;
  bool counting_ = false;
};

}  // namespace engine
