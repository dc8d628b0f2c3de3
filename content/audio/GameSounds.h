#pragma once
#include <array>
#include <string_view>
#include <vector>

namespace content {

/// The sounds the game plays by name, in the audio manager's table order.
inline constexpr std::array<std::string_view, 10> kGameSoundNames{
    "Ambient", "FootSteps", "Win", "Lose", "SpeedUp", "Crowd", "Hit", "TileTick", "Coins", "BallPickup"};

/// The samples of the sound named `name` (one of kGameSoundNames) at synth::kSampleRate, mono in
/// -1..1, or none for any other name. Deterministic: the same samples on every run. The build
/// bakes every name of the table (tools/bake_sounds); the game plays the baked clips
/// (GameSoundClip in SoundBank.h) and never runs these.
///  - "Ambient": a stadium's murmur, a seamless 6 s loop.
///  - "FootSteps": two soft steps on turf, a seamless loop at a running pace.
///  - "Win": a short brass fanfare rising to a held chord.
///  - "Lose": a slide whistle falling, then a thud.
///  - "SpeedUp": a rising whoosh.
///  - "Crowd": a cheer swelling and dying away.
///  - "Hit": the ball striking the boss, a deep thud under a slap.
///  - "TileTick": a short bright tick, as a tile lights under the flying boss.
///  - "Coins": a handful of coins landing, for the win panel's reward.
///  - "BallPickup": two quick rising notes, for a spare ball collected.
std::vector<float> SynthesiseGameSound(std::string_view name);

}  // namespace content
