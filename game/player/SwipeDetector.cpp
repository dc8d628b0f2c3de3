/*
 * Compares absolute movement to pick the axis, then its sign: (-40, 25) gives Left, (30, -30)
 * gives Down.
 */
#include "game/player/SwipeDetector.h"

#include <cmath>

DraggedDirection SwipeDetector::GetDragDirection(engine::Vec3 dragVector) {
  if (std::fabs(dragVector.x) > std::fabs(dragVector.y)) {
    return dragVector.x > 0.0f ? DraggedDirection::Right : DraggedDirection::Left;
  }
  return dragVector.y > 0.0f ? DraggedDirection::Up : DraggedDirection::Down;
}
