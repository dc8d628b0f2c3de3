#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

/// Keeps the pitch of chosen sounds equal to the game's time scale, so footsteps and the crowd
/// slow down in slow motion and stand still while the game is frozen. The audio manager fills
/// the list at its creation.
class AudioSpeedMatcher final : public VarnelUtility::Singleton<AudioSpeedMatcher> {
 public:
  std::vector<engine::Ref<engine::AudioSource>> audioSources;

 protected:
  void Awake() override;
  /// Late in the frame, so a time-scale change made anywhere this frame is heard this frame.
  void LateUpdate() override;
};
