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

/// The material that draws whole rows of spectators, one instanced quad per spectator: each
/// quad stands on its seat and turns about the vertical to face the eye, and shows the head as a
/// ball and the body as a rounded capsule, lit with the meshes' two bands, in the colours the
/// stand's colour sheet holds for them. Two triangles a spectator and a few sums a pixel: what a
/// software rasteriser pays for is triangles and per-pixel work. The stands of one template share
/// one copy (with one sheet, see StandTemplate) as their main texture, so all their rows draw at
/// once.
std::shared_ptr<engine::Material> MakeCrowdRowMaterial(const CrowdFigure& figure);

/// The quads of a row of `seats` spectators, centred on z, in the row renderer's space (which
/// sits at the height of the bodies' centres): each as it would stand facing the field (-x),
/// its corner's offset from the seat's centre (across, up) in the uv.
std::shared_ptr<engine::Mesh> MakeCrowdRowMesh(const CrowdFigure& figure, int seats);

/// The z of the first of `seats` seats centred on z.
float CrowdRowFirstSeatZ(const CrowdFigure& figure, int seats);

/// What a row's renderer hands its shader when it draws `seats` spectators with the mesh of
/// `meshSeats` (at least as many): the row's number on the colour sheet, its seats, how far its
/// seats sit along from the mesh's, and the mesh's first seat.
engine::Vec4 CrowdRowParams(const CrowdFigure& figure, int sheetRow, int seats, int meshSeats);

}  // namespace content
