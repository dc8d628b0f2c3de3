#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace content {

/// The sounds the game plays by name, in the audio manager's table order.
inline constexpr std::array<std::string_view, 6> kGameSoundNames{"Ambient", "FootSteps", "Win",
                                                                 "Lose",    "SpeedUp",   "Crowd"};

/// The synthesised clip named `name` (one of kGameSoundNames), or null for any other name.
/// Made on first use and shared afterwards: the same samples on every run.
///  - "Ambient": a stadium's murmur, a seamless 6 s loop.
///  - "FootSteps": two soft steps on turf, a seamless loop at a running pace.
///  - "Win": a short brass fanfare rising to a held chord.
///  - "Lose": a slide whistle falling, then a thud.
///  - "SpeedUp": a rising whoosh.
///  - "Crowd": a cheer swelling and dying away.
std::shared_ptr<const engine::AudioClip> GameSoundClip(std::string_view name);

}  // namespace content
