/*
 * Reads and ends a tween through a weak pointer, so handles never keep a record alive.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

bool TweenHandle::IsActive() const {
  const std::shared_ptr<detail::TweenRecord> record = record_.lock();
  return record && !record->finished && !record->ownerLife.expired();
}

// Only marks the record; the next tween stage erases it.
void TweenHandle::Kill() const {
  if (const std::shared_ptr<detail::TweenRecord> record = record_.lock()) record->finished = true;
}

}  // namespace engine
