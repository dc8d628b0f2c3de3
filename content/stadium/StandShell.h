#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace content {

/// The measures of a stand's built shape, in its own space (it faces the field along -x, spans
/// `length` along z, centred; y = 0 at the foot of its first step).
struct StandShellShape {
  int rows = 4;
  float rowDepth = 2.0f;       // of a step, along x
  float rowRise = 0.9f;        // of a step
  float length = 20.0f;
  float frontX = 0.0f;         // where the first step begins
  float baseDrop = 0.0f;       // how far below y = 0 the concrete reaches
  float boardHeight = 1.0f;    // the boards along the front, from the base up
  float boardDepth = 0.3f;     // in front of the first step
  float seatStripHeight = 0.12f;
  float seatStripDepth = 0.8f;  // on the middle of each step
  float backWallDepth = 0.5f;
  float backWallAboveTop = 2.2f;
};

/// A stand's static body, one mesh per material: only the faces that can ever show (no
/// bottoms, no risers behind the step in front of them, no step top under the seats), so
/// drawing a stand costs a few dozen flat triangles and each pixel of it is drawn about once.
struct StandShell {
  std::shared_ptr<engine::Mesh> concrete;  // the steps and the back wall
  std::shared_ptr<engine::Mesh> seats;     // the seat strip on each step
  std::shared_ptr<engine::Mesh> boards;    // along the front
};

StandShell MakeStandShell(const StandShellShape& shape);

}  // namespace content
