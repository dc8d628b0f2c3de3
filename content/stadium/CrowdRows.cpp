#include "content/stadium/CrowdRows.h"

#include <algorithm>

#include "engine/render/ProceduralMeshes.h"

namespace content {

namespace {

// The row's renderer sits at its bodies' centres; everything below is in that space. The eye
// and the light are turned into it once per vertex, so each pixel only follows its ray.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 10) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uToLight;
out vec3 vPoint;
flat out vec3 vEye;
flat out vec3 vToLight;
flat out vec3 vRow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vPoint = aPosition;
  vEye = (inverse(model) * vec4(uEye, 1.0)).xyz;
  // Rows are turned and moved, never stretched: the light turns back with the transpose.
  vToLight = normalize(transpose(mat3(model)) * uToLight);
  vRow = aParams.xyz;
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// A body is the capsule mesh of four sides and one ring per cap: the points where
// |x| + |z| + max(|y| - c, 0) <= r, whose interpolated vertex normal at a surface point p is
// p less its nearest point on the middle segment. A head, the ball of four sides and two
// rings, is the same shape with c = 0. Both are cut out of planes s.x x + s.z z (+- y) <= limit,
// four sign pairs at a time in the lanes of a vec4.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vPoint;
flat in vec3 vEye;
flat in vec3 vToLight;
flat in vec3 vRow;  // (row on the sheet, seats, z of the first seat)
uniform sampler2D uTexture;  // the stand's colour sheet
uniform float _SeatSpacing;
uniform float _BodyRadius;
uniform float _BodyHalfLength;  // half the straight middle of a body
uniform float _HeadRadius;
uniform float _HeadAbove;
uniform float _ShadeOfColor;
out vec4 fragColor;

// As the built-in toon shading: below kShadeEdge in shade, above kLitEdge lit.
const float kShadeEdge = 0.0;
const float kLitEdge = 0.16;
const float kFar = 1e20;
const float kFlat = 1e-7;
// Seats one ray looks through before it gives up: only a look almost along the row needs more.
const int kMostSeats = 4;
const vec4 kSx = vec4(1.0, 1.0, -1.0, -1.0);
const vec4 kSz = vec4(1.0, -1.0, 1.0, -1.0);

float Largest(vec4 v) { return max(max(v.x, v.y), max(v.z, v.w)); }
float Smallest(vec4 v) { return min(min(v.x, v.y), min(v.z, v.w)); }

// Narrows the ray's span [enter, leave] (per lane) to where start + t slope <= limit.
// `entering` marks the lanes whose slope falls, `inverse` is 1 / slope (a flat slope counts as
// rising, so it keeps all or nothing).
void Clip(vec4 start, vec4 inverse, bvec4 entering, float limit, inout vec4 enter, inout vec4 leave) {
  vec4 t = (limit - start) * inverse;
  enter = max(enter, mix(vec4(-kFar), t, entering));
  leave = min(leave, mix(t, vec4(kFar), entering));
}

void Slope(vec4 slope, out vec4 inverse, out bvec4 entering) {
  entering = lessThan(slope, vec4(-kFlat));
  inverse = 1.0 / mix(max(slope, vec4(kFlat)), slope, entering);
}

float Hit(vec4 enter, vec4 leave) {
  float first = Largest(enter);
  float last = Smallest(leave);
  return first <= last && last > 0.0 ? first : kFar;
}

void main() {
  float spacing = _SeatSpacing;
  float seats = vRow.y;
  float reach = max(_BodyRadius, _HeadRadius);
  float c = _BodyHalfLength;
  vec3 d = vPoint - vEye;                     // t = 1 on the box
  vec3 o = vEye - vec3(0.0, 0.0, vRow.z);     // from the first seat's body centre

  // Where the ray leaves the box, and so which seats it passes, near to far.
  vec3 low = vec3(-reach, -(c + _BodyRadius), -reach);
  vec3 high = vec3(reach, _HeadAbove + _HeadRadius, (seats - 1.0) * spacing + reach);
  vec3 inverseD = 1.0 / mix(d, vec3(kFlat), lessThan(abs(d), vec3(kFlat)));
  vec3 exits = max((low - o) * inverseD, (high - o) * inverseD);
  float leaveBox = min(min(exits.x, exits.y), exits.z);
  float nearSeat = clamp(floor((o.z + d.z) / spacing + 0.5), 0.0, seats - 1.0);
  float farSeat = clamp(floor((o.z + d.z * leaveBox) / spacing + 0.5), 0.0, seats - 1.0);
  float step = farSeat >= nearSeat ? 1.0 : -1.0;
  int count = min(int(abs(farSeat - nearSeat) + 0.5) + 1, kMostSeats);

  vec4 sideSlope = kSx * d.x + kSz * d.z;
  vec4 sideInverse, upInverse, downInverse;
  bvec4 sideEntering, upEntering, downEntering;
  Slope(sideSlope, sideInverse, sideEntering);
  Slope(sideSlope + d.y, upInverse, upEntering);
  Slope(sideSlope - d.y, downInverse, downEntering);

  float hitT = kFar;
  float hitSeat = nearSeat;
  bool hitHead = false;
  for (int i = 0; i < kMostSeats; ++i) {
    if (i >= count) break;
    float seat = nearSeat + step * float(i);
    vec3 at = o - vec3(0.0, 0.0, seat * spacing);
    vec4 start = kSx * at.x + kSz * at.z;
    vec4 enter = vec4(-kFar);
    vec4 leave = vec4(kFar);
    Clip(start, sideInverse, sideEntering, _BodyRadius, enter, leave);
    Clip(start + at.y, upInverse, upEntering, _BodyRadius + c, enter, leave);
    Clip(start - at.y, downInverse, downEntering, _BodyRadius + c, enter, leave);
    float body = Hit(enter, leave);
    float headY = at.y - _HeadAbove;
    enter = vec4(-kFar);
    leave = vec4(kFar);
    Clip(start + headY, upInverse, upEntering, _HeadRadius, enter, leave);
    Clip(start - headY, downInverse, downEntering, _HeadRadius, enter, leave);
    float head = Hit(enter, leave);
    if (min(body, head) < kFar) {
      hitT = min(body, head);
      hitSeat = seat;
      hitHead = head < body;
      break;
    }
  }

  bool hit = hitT < kFar;
  vec3 p = o + d * (hit ? hitT : 1.0) - vec3(0.0, 0.0, hitSeat * spacing);
  vec3 q = hitHead ? p - vec3(0.0, _HeadAbove, 0.0) : p - vec3(0.0, clamp(p.y, -c, c), 0.0);
  float facing = dot(normalize(q + vec3(0.0, 1e-6, 0.0)), vToLight);
  // About a pixel, as on the mesh; a missed neighbour's made-up normal must not blur the edge.
  float smoothing = min(fwidth(facing), 0.25) * 0.75 + 1e-4;
  if (!hit) discard;
  vec4 lit = texelFetch(uTexture, ivec2(int(hitSeat + 0.5), int(vRow.x + 0.5) * 2 + (hitHead ? 1 : 0)), 0);
  vec4 shade = vec4(lit.rgb * _ShadeOfColor, lit.a);
  float band = smoothstep(kShadeEdge - smoothing, kShadeEdge + smoothing, facing);
  float lightness = smoothstep(kLitEdge - smoothing, kLitEdge + smoothing, facing);
  fragColor = mix(mix(shade, lit, band), lit, lightness);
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
  const float bodyHeight = std::max(figure.bodyHeight, 2.0f * figure.bodyRadius);  // as the capsule mesh
  material->SetFloat("_SeatSpacing", figure.seatSpacing);
  material->SetFloat("_BodyRadius", figure.bodyRadius);
  material->SetFloat("_BodyHalfLength", bodyHeight / 2.0f - figure.bodyRadius);
  material->SetFloat("_HeadRadius", figure.headRadius);
  material->SetFloat("_HeadAbove", figure.headAbove);
  material->SetFloat("_ShadeOfColor", figure.shadeOfColor);
  return material;
}

std::shared_ptr<engine::Mesh> MakeCrowdRowBox(const CrowdFigure& figure, int seats) {
  const float reach = std::max(figure.bodyRadius, figure.headRadius);
  const float bottom = -std::max(figure.bodyHeight, 2.0f * figure.bodyRadius) / 2.0f;
  const float top = figure.headAbove + figure.headRadius;
  const float length = static_cast<float>(std::max(seats - 1, 0)) * figure.seatSpacing + 2.0f * reach;
  auto box = std::make_shared<engine::Mesh>("CrowdRowBox");
  box->Append(*engine::MakeBoxMesh({2.0f * reach, top - bottom, length}), {0.0f, (top + bottom) / 2.0f, 0.0f});
  return box;
}

engine::Vec4 CrowdRowParams(int row, int seats, float firstSeatZ) {
  return {static_cast<float>(row), static_cast<float>(seats), firstSeatZ, 0.0f};
}

}  // namespace content
