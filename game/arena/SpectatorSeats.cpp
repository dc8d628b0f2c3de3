/*
 * Turns a seat number into world points by stepping along a line in local space.
 */
#include "game/arena/SpectatorSeats.h"

#include "engine/core/Transform.h"

engine::Vec3 SpectatorSeats::BodyPosition(int seat) const {
  return transform().TransformPoint(firstBody + step * static_cast<float>(seat));
}

// headAbove is added before the transform, so it is a local offset too.
engine::Vec3 SpectatorSeats::HeadPosition(int seat) const {
  return transform().TransformPoint(firstBody + step * static_cast<float>(seat) + headAbove);
}
