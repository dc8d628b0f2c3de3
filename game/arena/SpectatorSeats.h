#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"

/// A row's spectators kept as data instead of a "head" and a "body" object each: `count` seats
/// along a line, which a renderer of the row draws all at once. The stand's EnvSpectators colours
/// them where this component stands in its hierarchy, seat by seat, as it would colour a "head"
/// and a "body" renderer each, and writes the colours here and into its colour sheet. The seats
/// move with this object (so with their row when it jumps).
class SpectatorSeats final : public engine::Component {
 public:
  // Authored, local to this object
  int count = 0;
  /// The first seat's body centre, and the step from one seat's to the next.
  engine::Vec3 firstBody{0.0f};
  engine::Vec3 step{0.0f, 0.0f, 1.0f};
  /// From a body's centre to its head's.
  engine::Vec3 headAbove{0.0f, 1.0f, 0.0f};

  /// Given by EnvSpectators when the stand is made, one per seat (empty until then).
  std::vector<engine::Rgba> headColors;
  std::vector<engine::Rgba> bodyColors;

  /// World centre of seat `seat`'s body and head (0 <= seat < count).
  engine::Vec3 BodyPosition(int seat) const;
  engine::Vec3 HeadPosition(int seat) const;
};
