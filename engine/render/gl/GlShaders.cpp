/*
 * Holds the GLSL ES text of the renderer's programs and two functions that assemble source from
 * it. The mesh stages lack a version line, so they compile only after MeshSource has joined them
 * to one; the overlay, sky and UI stages carry their own. CountingFragment takes a complete
 * fragment source, so a mesh stage goes through MeshSource first. Within a vertex and fragment
 * pair the varyings are matched by name and type, so a change to one stage needs the same change
 * in the other.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::GlShaders {

// Both stages of a program need the same `textured` and `lighting`, because the defines decide
// which varyings exist: a Toon fragment stage reads vNormal, which a FACETED vertex stage never
// writes, and the link fails.
std::string MeshSource(std::string_view stage, bool textured, MeshLighting lighting) {
  // GLSL ES accepts nothing ahead of the version directive, and the defines must precede the stage
  // text whose #ifdefs test them.
  std::string source = "#version 300 es\n";
  if (textured) source += "#define TEXTURED\n";
  // Toon adds no define of its own; it is what the stages' #else branches build.
  if (lighting == MeshLighting::Unlit) source += "#define UNLIT\n";
  if (lighting == MeshLighting::FacetedToon) source += "#define FACETED\n";
  source += stage;
  return source;
}

// Built as six programs: with TEXTURED defined the main texture is sampled (a plain material
// skips the fetch, the dearest step of a pixel on this pipeline); with UNLIT the lit colour is
// drawn as it is; with FACETED the toon colour is worked out per vertex, which for a mesh whose
// faces are flat (every vertex of a triangle has the triangle's normal) is the very colour each of
// its pixels would get, so those pixels only copy it. The colours are the instance's own, so they
// pass flat: nothing to interpolate.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aLit;
layout(location = 8) in vec4 aShade;
layout(location = 9) in vec4 aBand;
uniform mat4 uViewProjection;
#ifdef TEXTURED
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
out vec2 vUv;
#endif
#if defined(FACETED)
uniform vec3 uToLight;
// As the fragment stage's edges: on a flat face nothing varies, so the edges are sharp.
const float kShadeEdge = 0.0;
const float kLitEdge = 0.16;
const float kSharp = 1e-4;
#elif !defined(UNLIT)
out vec3 vNormal;
flat out vec4 vShade;
flat out vec4 vBand;
#endif
flat out vec4 vLit;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#ifndef UNLIT
  // The inverse transpose of rotation * scale, without inverting: divide by the squared scales.
  vec3 squaredScale = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vec3 normal = mat3(model) * (aNormal / max(squaredScale, vec3(1e-12)));
#endif
#if defined(FACETED)
  float facing = dot(normalize(normal + vec3(0.0, 1e-6, 0.0)), uToLight);
  float band = smoothstep(kShadeEdge - kSharp, kShadeEdge + kSharp, facing);
  float lit = smoothstep(kLitEdge - kSharp, kLitEdge + kSharp, facing);
  vLit = mix(mix(aShade, aBand, band), aLit, lit);
#elif !defined(UNLIT)
  vNormal = normal;
  vShade = aShade;
  vBand = aBand;
  vLit = aLit;
#else
  vLit = aLit;
#endif
#ifdef TEXTURED
  vUv = aUv * uTextureScale + uTextureOffset;
#endif
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Away from the edges, facing -0.2 gives vShade, 0.1 gives vBand and 0.5 gives vLit. The 1e-6
// added to the normal keeps a zero normal from being normalised into NaN. The two edge constants
// are repeated in the vertex stage for FACETED, so change them together or faceted and smooth
// meshes will band differently.
const std::string_view kMeshFragment = R"(
precision highp float;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if !defined(UNLIT) && !defined(FACETED)
in vec3 vNormal;
flat in vec4 vShade;
flat in vec4 vBand;
uniform vec3 uToLight;
#endif
flat in vec4 vLit;
out vec4 fragColor;
// Facing below kShadeEdge is in shade, above kLitEdge lit, the narrow band between.
const float kShadeEdge = 0.0;
const float kLitEdge = 0.16;
void main() {
#if defined(UNLIT) || defined(FACETED)
  vec4 color = vLit;
#else
  float facing = dot(normalize(vNormal + vec3(0.0, 1e-6, 0.0)), uToLight);
  float smoothing = fwidth(facing) * 0.75 + 1e-4;  // about a pixel, so the edges do not crawl
  float band = smoothstep(kShadeEdge - smoothing, kShadeEdge + smoothing, facing);
  float lit = smoothstep(kLitEdge - smoothing, kLitEdge + smoothing, facing);
  vec4 color = mix(mix(vShade, vBand, band), vLit, lit);
#endif
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
  fragColor = color;
}
)";

// Positions arrive in world space, with no model matrix, so unrelated quads can share one draw.
// The shape is flat, so all vertices of a quad should carry the same pair.
const std::string_view kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vShape.x picks the shape: 0 the whole quad, 2 a ring with inner radius vShape.y, 3 a disc fading
// from radius vShape.y to the rim, 4 a glyph, 5 a strip softened at both v edges, others a plain
// disc. For 3, vShape.y must stay below 1, since smoothstep needs distinct edges. A glyph texel of
// 128 gives alpha 0.5; 136 is half an atlas pixel inside, which at two screen pixels per atlas
// pixel is fully opaque.
const std::string_view kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  int shape = int(vShape.x + 0.5);
  if (shape == 4) {
    // Distance-field glyph: texels hold 128 on the outline, 16 more per atlas pixel inwards.
    float distance = (texture(uTexture, vUv).r * 255.0 - 128.0) / 16.0;
    float alpha = clamp(distance / max(fwidth(distance), 1e-4) + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
    return;
  }
  float coverage = 1.0;
  if (shape == 5) {
    float across = abs(vUv.y * 2.0 - 1.0);
    coverage = clamp((1.0 - across) / max(fwidth(across), 1e-4), 0.0, 1.0);
  } else if (shape != 0) {
    float radius = length(vUv * 2.0 - 1.0);
    float pixel = max(fwidth(radius), 1e-4);
    if (shape == 3) {
      coverage = 1.0 - smoothstep(vShape.y, 1.0, radius);
    } else {
      coverage = clamp((1.0 - radius) / pixel + 0.5, 0.0, 1.0);
      if (shape == 2) coverage *= clamp((radius - vShape.y) / pixel + 0.5, 0.0, 1.0);
    }
  }
  vec4 color = vColor * texture(uTexture, vUv);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

// Needs a draw of three vertices starting at 0, as gl_VertexID picks the corner. The corner at y =
// 3 gets a mix factor of 2, beyond uTop, so that interpolation reaches exactly uTop at y = 1, the
// target's top edge. Depth comes out as 1, which passes GL_LEQUAL against a buffer cleared to 1
// but not GL_LESS.
const std::string_view kSkyVertex = R"(#version 300 es
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
void main() {
  // Corners (-1, -1), (3, -1), (-1, 3): the triangle holds the whole target.
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vColor = mix(uBottom, uTop, (corner.y + 1.0) * 0.5);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const std::string_view kSkyFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Pixels count from the bottom left: on an 800 x 600 screen (0, 0) maps to (-1, -1) and (400, 300)
// to the centre. Every quad has the same depth, so depth cannot sort them.
const std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For text, vParams.w turns atlas pixels into screen pixels and a positive vParams.z pushes the
// edge outwards by that many. For rectangles, vLocal holds the offset from the centre and the half
// size: with half size 50 x 20 and radius 8, the point (50, 0) gives q = (8, -12), distance 0 and
// coverage 0.5, while the corner (50, 20) lies 3.3 outside and gets none.
const std::string_view kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
flat in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vParams.x > 0.5) {
    float atlasPixels = (texture(uTexture, vUv).r * 255.0 - 128.0) / 16.0;
    float alpha = clamp(atlasPixels * vParams.w + vParams.z + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
    return;
  }
  // Rounded rectangle: signed distance to the outline in pixels, negative inside.
  float radius = vParams.y;
  vec2 q = abs(vLocal.xy) - (vLocal.zw - vec2(radius));
  float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float coverage = clamp(0.5 - outside, 0.0, 1.0);
  vec4 color = vColor * texture(uTexture, vUv);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

// A macro renames the shader's main to shadedMain, and a new main calls it. A discard in there
// still ends the fragment before the count is written, whereas an early return, as in the glyph
// branches, only comes back to the new main and is counted.
std::string CountingFragment(std::string_view fragmentSource) {
  // The output's name: the word after the first "out vec4 " that starts a line.
  std::string_view output;
  for (std::size_t at = fragmentSource.find("out vec4 "); at != std::string_view::npos;
       at = fragmentSource.find("out vec4 ", at + 1)) {
    // A match inside a line, such as the one in "flat out vec4 ", is not the colour output.
    if (at != 0 && fragmentSource[at - 1] != '\n') continue;
    const std::size_t name = at + 9;
    const std::size_t end = fragmentSource.find_first_of(" ;", name);
    if (end == std::string_view::npos) break;
    output = fragmentSource.substr(name, end - name);
    break;
  }
  const std::size_t firstLineEnd = fragmentSource.find('\n');
  // Callers must check for an empty result, which means there was nothing to wrap.
  if (output.empty() || firstLineEnd == std::string_view::npos) return {};
  // The version line stays first, and the rename follows at once so that it comes before main is
  // defined.
  std::string counting(fragmentSource.substr(0, firstLineEnd + 1));
  counting += "#define main shadedMain\n";
  counting += fragmentSource.substr(firstLineEnd + 1);
  // Without the #undef the new entry point would be renamed too, and the shader would have no
  // main.
  counting += "\n#undef main\nvoid main() {\n  shadedMain();\n  ";
  counting += output;
  // One step of an 8-bit channel, so three added fragments read back as 3. Alpha 1 keeps the step
  // whole where blending scales by source alpha.
  counting += " = vec4(1.0 / 255.0, 0.0, 0.0, 1.0);\n}\n";
  return counting;
}

}  // namespace engine::GlShaders
