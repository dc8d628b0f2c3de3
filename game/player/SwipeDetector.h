#pragma once
#include "engine/math/Vec.h"
#include "game/player/DraggedDirection.h"

/// Reads a finger's displacement as one of the four swipe directions.
class SwipeDetector final {
 public:
  /// `dragVector` in screen pixels, y up the screen (z is ignored). The wider axis wins; the
  /// vertical one takes ties, so a motionless tap is `Down`.
  static DraggedDirection GetDragDirection(engine::Vec3 dragVector);
};
