// The game's sounds through a real mixer: an OpenAL Soft loopback device, whose time moves only
// as the test renders samples.
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "game/audio/AudioManager.h"
#include "game/audio/GameSoundsFixture.h"

using namespace sound_tests;

namespace {

TEST_F(SoundBankTest, TheAmbientMurmurIsHeardThroughARealMixerOncePlayed) {
  constexpr int kRate = 22050;
  auto loopback = engine::OpenAlBackend::OpenLoopback(kRate, 16);
  if (!loopback) GTEST_SKIP() << "this OpenAL has no loopback device";
  engine::Audio::UseBackend(loopback);
  AudioManager* manager = Build();
  StepFrames(1);
  EXPECT_LT(Rms(loopback->RenderSamples(kRate / 4)), 1e-4f) << "sound before anything played";

  manager->Play("Ambient");
  StepFrames(1);
  const std::vector<float> heard = loopback->RenderSamples(kRate / 2);
  EXPECT_GT(Rms(heard), 0.03f);
  EXPECT_LE(Peak(heard), 1.0f);
}

}  // namespace
