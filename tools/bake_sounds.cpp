// Synthesises every sound of the audio manager's table (kGameSoundNames) and writes them as a C++
// source the game is compiled with, so a start plays baked samples instead of making them.
//
//   bake_sounds OUTPUT.cpp
//
// A name of the table without a synthesiser fails the build, naming it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/audio/SynthKit.h"
#include "engine/core/ParallelTasks.h"
#include "tools/WriteGeneratedSource.h"

namespace {

void WriteSource(std::FILE* out, const std::vector<std::vector<float>>& sounds) {
  std::fprintf(out, "// Generated at build time by tools/bake_sounds from content/audio/GameSounds.cpp.\n");
  std::fprintf(out, "#include \"content/audio/BakedSounds.h\"\n\nnamespace content {\nnamespace {\n\n");
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    std::fprintf(out, "const std::uint32_t kSound%zu[] = {", s);
    for (std::size_t i = 0; i < sounds[s].size(); ++i) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &sounds[s][i], sizeof bits);
      std::fprintf(out, "%s0x%x,", i % 12 == 0 ? "\n" : "", bits);
    }
    std::fprintf(out, "};\n");
  }
  std::fprintf(out, "\nconst BakedSound kSounds[] = {\n");
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    const std::string name(content::kGameSoundNames[s]);
    std::fprintf(out, "    {\"%s\", kSound%zu, %zu, %d},\n", name.c_str(), s, sounds[s].size(),
                 content::synth::kSampleRate);
  }
  std::fprintf(out, "};\n\n}  // namespace\n\nstd::span<const BakedSound> BakedGameSounds() { return kSounds; }\n\n}  // namespace content\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bake_sounds OUTPUT.cpp\n");
    return 2;
  }
  std::vector<std::vector<float>> sounds(content::kGameSoundNames.size());
  // The sounds share nothing: each is made on its own thread where the machine has them.
  engine::RunTasks(sounds.size(), [&](std::size_t i) { sounds[i] = content::SynthesiseGameSound(content::kGameSoundNames[i]); });
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].empty()) {
      const std::string name(content::kGameSoundNames[i]);
      std::fprintf(stderr, "bake_sounds: the sound \"%s\" of the audio manager's table has no synthesiser (content/audio/GameSounds.cpp)\n", name.c_str());
      return 1;
    }
  }
  if (!tools::WriteGeneratedSource(argv[1], [&](std::FILE* out) { WriteSource(out, sounds); })) {
    std::fprintf(stderr, "bake_sounds: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
