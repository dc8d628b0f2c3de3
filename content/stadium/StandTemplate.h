#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/Tuning.h"
#include "content/stadium/CrowdRows.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/ColorGradient.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

/// What every stand of the stadium shares: the meshes and materials (shared, so the renderer
/// draws each kind of piece for the whole stadium at once), the tiers and the spectators.
struct StandLook {
  std::shared_ptr<engine::Mesh> block;  // a unit box, scaled into steps, walls and boards
  std::shared_ptr<engine::Mesh> mast;
  std::shared_ptr<engine::Material> concrete;
  std::shared_ptr<engine::Material> seats;
  std::shared_ptr<engine::Material> boards;
  std::shared_ptr<engine::Material> crowd;  // draws a whole row of spectators (each template its copy)
  std::shared_ptr<engine::Material> steel;
  std::shared_ptr<engine::Material> lamps;
  std::vector<engine::Rgba> skinColors;
  engine::ColorGradient bodyColors;
  int rows = 4;
  float rowDepth = 2.0f;      // along the stand's depth, per row
  float rowRise = 0.9f;       // height per row
  float seatSpacing = 1.2f;   // between spectators along a row
  float bodyHeight = 1.1f;
  float headRadius = 0.3f;
  CrowdFigure figure;  // the same measures, as the crowd's rows draw them
};

/// One stand's own measures: its length along the field's edge and how far its concrete reaches
/// below its seats (a raised stand stands on its own base), and whether a floodlight mast rises
/// behind it.
struct StandShape {
  float length = 20.0f;
  float frontX = 0.0f;  // local x of the front edge: negative reaches towards the field
  float baseDrop = 0.5f;
  bool mast = false;
  float mastHeight = 18.0f;
};

/// Reads the shared look from the stadium tuning's "stand" and "spectators" objects.
StandLook ReadStandLook(const Tuning& stadium);

/// A stand as a template: tiered concrete steps rising away from the field, which it faces along
/// its local -x (its steps, seats and boards three meshes that every stand of the template
/// shares); one "RowSpec" per row whose spectators are data (SpectatorSeats) on the one renderer
/// that draws the row from the template's colour sheet; an EnvSpectators on its root, which
/// colours them into this stand's block of the sheet. Its origin lies `shape.frontX` behind the middle of its
/// front edge, at the height of its first step's foot; it spans `shape.length` along local z,
/// centred, so stands placed one length apart meet edge to edge, whichever way they are turned.
engine::ObjectTemplate MakeStandTemplate(std::string name, const StandLook& look, StandShape shape);

}  // namespace content
