#pragma once
#include <memory>

#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

/// The measures every spectator of the stadium shares, in a row's own space: the row runs
/// along z, faces -x, and each spectator is a body (a four-sided capsule of `bodyRadius`,
/// `bodyHeight` tall) with a head (a four-sided ball of `headRadius`) `headAbove` over the
/// body's centre, one every `seatSpacing`.
struct CrowdFigure {
  float seatSpacing = 1.2f;
  float bodyRadius = 0.3f;
  float bodyHeight = 1.1f;
  float headRadius = 0.3f;
  float headAbove = 0.8f;
  float shadeOfColor = 0.62f;  // the shaded side's colour as a share of the lit one
};

/// The material that draws a whole row of spectators from inside one box per row: each pixel
/// follows its ray through the row to the first body or head it meets and shades it as the
/// figure's own mesh would be shaded (the same facets, normals and two-band lighting), in the
/// colour the stand's colour sheet holds for it. A few triangles per row instead of a few dozen
/// per spectator: what a software rasteriser pays for is triangles. Each stand takes a copy with
/// its own sheet (see EnvSpectators) as its main texture.
std::shared_ptr<engine::Material> MakeCrowdRowMaterial(const CrowdFigure& figure);

/// The box a row of up to `seats` spectators, centred on z, is drawn in: just around the
/// figures, from the feet of the bodies to the tops of the heads, with the bodies' centres at
/// height 0 (the renderer's object sits there in its row).
std::shared_ptr<engine::Mesh> MakeCrowdRowBox(const CrowdFigure& figure, int seats);

/// What a row's renderer hands its shader: the row's number on the sheet, its seats and the z
/// of its first seat.
engine::Vec4 CrowdRowParams(int row, int seats, float firstSeatZ);

}  // namespace content
