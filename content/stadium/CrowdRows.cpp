#include "content/stadium/CrowdRows.h"

#include <algorithm>
#include <vector>

namespace content {

namespace {

// Each spectator is one quad that stands on its seat and turns about the vertical to face the
// eye, so from any side of the stadium it shows a round head over a rounded body. The quad's
// corners come as they would lie facing the field (-x), with their offset from the seat's centre
// in the uv, so the shader finds the centre and turns the quad about it.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 10) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform sampler2D uTexture;  // the colour sheet: (seat, 2 row) a body, (seat, 2 row + 1) its head
uniform float _SeatSpacing;
out vec2 vLocal;
flat out vec3 vToLight;
flat out vec4 vBody;
flat out vec4 vHead;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // aParams: (row on the sheet, seats in this row, its shift along the row, z of the mesh's first seat).
  vec3 seat = aPosition - vec3(0.0, aUv.y, aUv.x) + vec3(0.0, 0.0, aParams.z);
  float index = floor((seat.z - aParams.z - aParams.w) / _SeatSpacing + 0.5);
  vec3 centre = (model * vec4(seat, 1.0)).xyz;
  vec3 back = uEye - centre;
  back = normalize(vec3(back.x, 0.0, back.z) + vec3(1e-6, 0.0, 0.0));
  vec3 right = vec3(-back.z, 0.0, back.x);
  // The light as the quad's frame sees it: across, up, towards the eye.
  vToLight = vec3(dot(right, uToLight), uToLight.y, dot(back, uToLight));
  vLocal = aUv;
  ivec2 texel = ivec2(int(index), 2 * int(aParams.x + 0.5));
  vBody = texelFetch(uTexture, texel, 0);
  vHead = texelFetch(uTexture, texel + ivec2(0, 1), 0);
  // The longest row's mesh serves the shorter ones: the seats past this row's end fold away.
  float kept = index < aParams.y - 0.5 ? 1.0 : 0.0;
  gl_Position = uViewProjection * vec4(centre + (right * aUv.x + vec3(0.0, aUv.y, 0.0)) * kept, 1.0);
}
)";

// In the quad (across, up from the body's centre): the head a disc, the body a capsule; each
// lit as the ball or the rounded body it stands for, with the two-band shading of the meshes.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
flat in vec3 vToLight;
flat in vec4 vBody;
flat in vec4 vHead;
uniform float _BodyRadius;
uniform float _BodyHalfLength;  // half the straight middle of a body
uniform float _HeadRadius;
uniform float _HeadAbove;
uniform float _ShadeOfColor;
out vec4 fragColor;
void main() {
  vec2 head = (vLocal - vec2(0.0, _HeadAbove)) / _HeadRadius;
  vec2 body = vec2(vLocal.x, vLocal.y - clamp(vLocal.y, -_BodyHalfLength, _BodyHalfLength)) / _BodyRadius;
  bool isHead = dot(head, head) < 1.0;
  vec2 q = isHead ? head : body;
  float flat2 = dot(q, q);
  if (flat2 >= 1.0) discard;
  float facing = dot(vec3(q, sqrt(1.0 - flat2)), vToLight);
  float smoothing = min(fwidth(facing), 0.25) * 0.75 + 1e-4;  // about a pixel, as on the meshes
  vec4 lit = isHead ? vHead : vBody;
  fragColor = mix(vec4(lit.rgb * _ShadeOfColor, lit.a), lit, smoothstep(-smoothing, smoothing, facing));
}
)";

}  // namespace

std::shared_ptr<engine::Material> MakeCrowdRowMaterial(const CrowdFigure& figure) {
  auto code = std::make_shared<engine::ShaderCode>();
  code->name = "crowd row";
  code->vertex = kVertex;
  code->fragment = kFragment;
  auto material = std::make_shared<engine::Material>("CrowdRow");
  material->shader = std::move(code);
  material->doubleSided = true;  // the quads turn to the eye: whichever way they wind
  const float bodyHeight = std::max(figure.bodyHeight, 2.0f * figure.bodyRadius);  // as the capsule mesh
  material->SetFloat("_SeatSpacing", figure.seatSpacing);
  material->SetFloat("_BodyRadius", figure.bodyRadius);
  material->SetFloat("_BodyHalfLength", bodyHeight / 2.0f - figure.bodyRadius);
  material->SetFloat("_HeadRadius", figure.headRadius);
  material->SetFloat("_HeadAbove", figure.headAbove);
  material->SetFloat("_ShadeOfColor", figure.shadeOfColor);
  return material;
}

std::shared_ptr<engine::Mesh> MakeCrowdRowMesh(const CrowdFigure& figure, int seats) {
  seats = std::max(seats, 1);
  const float halfWidth = std::max(figure.bodyRadius, figure.headRadius);
  const float bottom = -std::max(figure.bodyHeight, 2.0f * figure.bodyRadius) / 2.0f;
  const float top = figure.headAbove + figure.headRadius;
  const float first = CrowdRowFirstSeatZ(figure, seats);
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec3> normals;
  std::vector<engine::Vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (int seat = 0; seat < seats; ++seat) {
    const float z = first + figure.seatSpacing * static_cast<float>(seat);
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const engine::Vec2 corner : {engine::Vec2(-halfWidth, bottom), engine::Vec2(halfWidth, bottom),
                                      engine::Vec2(halfWidth, top), engine::Vec2(-halfWidth, top)}) {
      positions.emplace_back(0.0f, corner.y, z + corner.x);
      normals.emplace_back(-1.0f, 0.0f, 0.0f);
      uvs.push_back(corner);
    }
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + corner);
  }
  auto mesh = std::make_shared<engine::Mesh>("CrowdRow");
  mesh->SetGeometry(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
  return mesh;
}

float CrowdRowFirstSeatZ(const CrowdFigure& figure, int seats) {
  return -figure.seatSpacing * static_cast<float>(std::max(seats, 1) - 1) / 2.0f;
}

engine::Vec4 CrowdRowParams(const CrowdFigure& figure, int sheetRow, int seats, int meshSeats) {
  const float shift = CrowdRowFirstSeatZ(figure, seats) - CrowdRowFirstSeatZ(figure, meshSeats);
  return {static_cast<float>(sheetRow), static_cast<float>(seats), shift, CrowdRowFirstSeatZ(figure, meshSeats)};
}

}  // namespace content
