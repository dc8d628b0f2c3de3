#pragma once
#include <string>

// Renderer: a material whose `shader` is set draws with that program instead of its built-in
// toon or unlit shading, in the same instanced mesh pass. The program reads the mesh pipeline's
// vertex inputs by location:
//   0 vec3 position, 1 vec3 normal, 2 vec2 uv (object space, one per vertex);
//   3..6 vec4 the columns of the instance's model matrix;
//   7, 8, 9 vec4 the instance's "_Color", "_ColorDim" and "_ColorDimSteps" as drawn;
//   10 vec4 the instance's MeshRenderer::shaderParams.
// and these uniforms when it declares them: mat4 uViewProjection; vec3 uToLight (unit, world,
// towards the light); vec3 uEye (the camera's world position); sampler2D uTexture (unit 0, the
// material's main texture, white without one); vec2 uTextureScale and uTextureOffset; and one
// `uniform float` per float property of the material, named as the property ("_Spacing"). Its
// output is one opaque colour (or a blended one for a transparent material).

namespace engine {

/// The GLSL ES 3.00 source of a mesh program of the content's own (see above). Shared between
/// materials through shared_ptr; the renderer builds it on first use and keeps it while any
/// material holds it. A source that does not build is reported once and its meshes are skipped.
struct ShaderCode {
  std::string name;      // for messages
  std::string vertex;    // the whole source, "#version 300 es" first
  std::string fragment;  // the whole source, "#version 300 es" first
};

}  // namespace engine
