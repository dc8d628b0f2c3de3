#pragma once
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class AudioSource;
class Scene;

/// The per-scene audio stage (after LateUpdate, so this frame's volume and pitch changes are
/// heard this frame): pushes every live source's settings to the backend,
/// then lets the current backend do its housekeeping with the frame's real delta.
class AudioSystem final : public SceneSystem {
 public:
  explicit AudioSystem(Scene& /*scene*/) {}

  /// Syncs every live source, then calls the current backend's Update(real delta).
  FrameStages Stages() const override { return {FrameStage::Audio}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

  /// Sources join in OnEnable and leave in OnDisable; the list keeps that order.
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  const std::vector<AudioSource*>& Sources() const { return sources_; }

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
