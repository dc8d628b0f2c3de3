/*
 * Each row holds one layer's partners as bits. Set writes both rows, so the matrix stays symmetric
 * and Collide needs to read only one.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine {

bool LayerMatrix::Set(int layerA, int layerB, bool collide) {
  if (!Valid(layerA) || !Valid(layerB)) return false;
  auto set = [collide](std::uint32_t& row, int bit) {
    if (collide) row |= 1u << bit;
    else row &= ~(1u << bit);
  };
  set(rows_[static_cast<std::size_t>(layerA)], layerB);
  set(rows_[static_cast<std::size_t>(layerB)], layerA);
  return true;
}

bool LayerMatrix::Collide(int layerA, int layerB) const {
  if (!Valid(layerA) || !Valid(layerB)) return false;
  return (rows_[static_cast<std::size_t>(layerA)] & (1u << layerB)) != 0;
}

std::uint32_t LayerMatrix::CollidesWith(std::uint32_t layerBits) const {
  std::uint32_t result = 0;
  // Bits 0b1010 join rows 1 and 3 with OR; no bits at all give 0.
  for (int layer = 0; layer < kLayers; ++layer) {
    if (layerBits & (1u << layer)) result |= rows_[static_cast<std::size_t>(layer)];
  }
  return result;
}

}  // namespace engine
