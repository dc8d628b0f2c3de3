// Audio sources mixed for real by an OpenAL Soft loopback device, whose time moves only as the
// test renders samples.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/openal/OpenAlBackend.h"

using namespace engine;
using namespace audio_tests;

namespace {

float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

/// The same sources, mixed for real by OpenAL Soft into memory.
class LoopbackAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    loopback = OpenAlBackend::OpenLoopback(kRate, 16);
    if (!loopback) GTEST_SKIP() << "this OpenAL has no loopback device";
    Audio::UseBackend(loopback);
  }
  /// Mixes `seconds` of sound.
  std::vector<float> Render(float seconds) { return loopback->RenderSamples(static_cast<int>(seconds * kRate)); }

  std::shared_ptr<OpenAlBackend> loopback;
};

TEST_F(LoopbackAudioTest, APlayingSourceAtHalfPitchSoundsAndAStoppedOneIsSilent) {
  AudioSource* steps = Source(Tone("FootSteps", 1.0f), /*loop=*/true);
  steps->pitch = 0.5f;
  steps->Play();
  StepFrames(1);
  EXPECT_GT(Rms(Render(0.2f)), 0.05f);
  EXPECT_NEAR(steps->PlaybackSeconds(), 0.1, 0.02) << "0.2 s rendered at half speed";

  steps->Stop();
  StepFrames(1);
  EXPECT_LT(Rms(Render(0.1f)), 1e-4f);
}

TEST_F(LoopbackAudioTest, PitchZeroFallsSilentAndRaisingItResumes) {
  AudioSource* steps = Source(Tone("FootSteps", 1.0f));
  steps->Play();
  StepFrames(1);
  Render(0.1f);
  steps->pitch = 0.0f;
  StepFrames(1);
  const double heldAt = steps->PlaybackSeconds();
  EXPECT_LT(Rms(Render(0.3f)), 1e-4f);
  EXPECT_TRUE(steps->IsPlaying());
  EXPECT_NEAR(steps->PlaybackSeconds(), heldAt, 1e-3);

  steps->pitch = 1.0f;
  StepFrames(1);
  EXPECT_GT(Rms(Render(0.1f)), 0.05f);
}

TEST_F(LoopbackAudioTest, OneShotsOverlapAndEndOnTheirOwn) {
  auto crowd = Tone("Crowd", 0.3f, 440.0f, 0.2f);
  AudioSource* source = Source(crowd);
  source->PlayOneShot(crowd);
  StepFrames(1);
  const float one = Rms(Render(0.05f));
  source->Stop();
  source->PlayOneShot(crowd);
  source->PlayOneShot(crowd);  // in phase with the first: twice as loud
  StepFrames(1);
  const float two = Rms(Render(0.05f));
  EXPECT_GT(one, 0.02f);
  EXPECT_NEAR(two / one, 2.0f, 0.2f);

  Render(0.4f);  // past their end
  StepFrames(1);
  EXPECT_EQ(source->ActiveOneShotCount(), 0);
  EXPECT_LT(Rms(Render(0.05f)), 1e-4f);
}

}  // namespace

namespace {

TEST_F(LoopbackAudioTest, AClipMadeAfterAnotherEndedSoundsAsItselfEvenWhereTheOldOneLived) {
  // Clips of one size, made and let go in turn, tend to land where the last one lived: each must
  // still get a buffer of its own samples, never the one the device kept for the ended clip.
  AudioSource* source = Source(nullptr);
  for (float amplitude : {0.8f, 0.1f, 0.8f, 0.1f}) {
    source->PlayOneShot(Tone("Whistle", 0.3f, 440.0f, amplitude));  // the source holds the only reference
    StepFrames(1);
    const float rms = Rms(Render(0.1f));
    EXPECT_NEAR(rms, amplitude / std::sqrt(2.0f), 0.05f) << "amplitude " << amplitude;
    Render(0.3f);  // the one-shot ends, and with it the clip
    StepFrames(1);
  }
}

}  // namespace
