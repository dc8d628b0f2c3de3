#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace content {

/// One sound of the audio manager's table as the build synthesised it (tools/bake_sounds):
/// `count` mono samples at `sampleRate` Hz, each float's bits as they were made, so the game
/// plays exactly what the synthesiser wrote.
struct BakedSound {
  std::string_view name;
  const std::uint32_t* sampleBits = nullptr;
  std::size_t count = 0;
  int sampleRate = 0;
};

/// Every name of kGameSoundNames, in that order, baked into the executable (generated source).
std::span<const BakedSound> BakedGameSounds();

}  // namespace content
