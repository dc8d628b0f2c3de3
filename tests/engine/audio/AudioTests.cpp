// Audio sources on the null backend (headless: exact playing state from the real time pushed in)
// and through an OpenAL Soft loopback device (real mixing, whose time moves only as we render).
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/platform/Log.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

constexpr int kRate = 22050;

/// A sine tone of `seconds` at `amplitude`, as content synthesises its sounds.
std::shared_ptr<const AudioClip> Tone(const char* name, float seconds, float hertz = 440.0f, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
  }
  return AudioClip::Create(name, std::move(samples), kRate);
}

float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

/// A scene whose sources play on `backend` (the null one unless a test swaps it).
class AudioTest : public testing_support::SceneFixture {
 protected:
  AudioTest() { Audio::UseBackend(backend); }
  ~AudioTest() override { Audio::UseBackend(nullptr); }

  AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioSource* source = Spawn<AudioSource>("Sound");
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }

  std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>(8);
};

TEST_F(AudioTest, APlayedClipStopsPlayingAfterItsLengthButALoopNeverDoes) {
  AudioSource* win = Source(Tone("Win", 0.5f));
  AudioSource* ambient = Source(Tone("Ambient", 0.5f), /*loop=*/true);
  win->Play();
  ambient->Play();
  StepSeconds(0.45f);
  EXPECT_TRUE(win->IsPlaying());
  StepSeconds(0.1f);
  EXPECT_FALSE(win->IsPlaying());
  StepSeconds(5.0f);
  EXPECT_TRUE(ambient->IsPlaying());
  EXPECT_LT(ambient->PlaybackSeconds(), 0.5);
  ambient->Stop();
  EXPECT_FALSE(ambient->IsPlaying());
}

TEST_F(AudioTest, PitchStretchesPlaybackAndPitchZeroHoldsTheSoundWhereItIs) {
  AudioSource* steps = Source(Tone("FootSteps", 1.0f));
  steps->pitch = 0.5f;
  steps->Play();
  StepSeconds(1.5f);
  EXPECT_TRUE(steps->IsPlaying()) << "at half speed a 1 s clip lasts 2 s";
  EXPECT_NEAR(steps->PlaybackSeconds(), 0.75, 0.02);

  steps->pitch = 0.0f;  // what the speed matcher writes at time scale 0
  StepSeconds(3.0f);
  EXPECT_TRUE(steps->IsPlaying()) << "held, not finished";
  EXPECT_NEAR(steps->PlaybackSeconds(), 0.75, 0.02);

  steps->pitch = 1.0f;
  StepSeconds(0.3f);
  EXPECT_FALSE(steps->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsAndUnPauseGoesOnFromThere) {
  AudioSource* lose = Source(Tone("Lose", 1.0f));
  lose->Play();
  StepSeconds(0.5f);
  lose->Pause();
  EXPECT_FALSE(lose->IsPlaying());
  StepSeconds(2.0f);
  lose->UnPause();
  EXPECT_TRUE(lose->IsPlaying());
  EXPECT_NEAR(lose->PlaybackSeconds(), 0.5, 0.02);
  StepSeconds(0.6f);
  EXPECT_FALSE(lose->IsPlaying());
}

TEST_F(AudioTest, SoundsHoldWhileTheAppIsInTheBackground) {
  AudioSource* ambient = Source(Tone("Ambient", 2.0f), /*loop=*/true);
  ambient->Play();
  StepSeconds(0.5f);
  driver.SetAppPaused(true);
  StepSeconds(1.0f);
  EXPECT_NEAR(ambient->PlaybackSeconds(), 0.5, 0.02);
  driver.SetAppPaused(false);
  StepSeconds(0.5f);
  EXPECT_NEAR(ambient->PlaybackSeconds(), 1.0, 0.02);
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheOrdinaryPlayback) {
  auto crowd = Tone("Crowd", 0.5f);
  AudioSource* source = Source(Tone("Ambient", 1.0f), /*loop=*/true);
  source->Play();
  source->PlayOneShot(crowd);
  StepSeconds(0.25f);
  source->PlayOneShot(crowd, 0.5f);
  EXPECT_EQ(source->ActiveOneShotCount(), 2);
  EXPECT_TRUE(source->IsPlaying()) << "one-shots leave the ordinary playback alone";
  StepSeconds(0.3f);
  EXPECT_EQ(source->ActiveOneShotCount(), 1) << "the first ended on its own";
  source->Stop();
  EXPECT_EQ(source->ActiveOneShotCount(), 0);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, VoicesComeBackWhenSourcesGoAndStaleIdsNameNothing) {
  auto clip = Tone("SpeedUp", 0.2f);
  AudioSource* source = Source(clip);
  source->Play();  // holds one of the 8 voices
  std::vector<VoiceId> shots;
  for (int i = 0; i < 7; ++i) shots.push_back(backend->StartOneShot(clip, {}));
  int warnings = 0;
  Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
  EXPECT_EQ(backend->StartOneShot(clip, {}), kNoVoice) << "the pool of 8 is full";
  Log::ResetSink();
  EXPECT_EQ(warnings, 1);

  StepSeconds(0.3f);  // every one-shot ends and gives its voice back
  const VoiceId reused = backend->StartOneShot(clip, {});
  EXPECT_NE(reused, kNoVoice);
  for (VoiceId old : shots) EXPECT_FALSE(backend->IsActive(old)) << "an old id must not see the new sound";

  source->Destroy(&source->gameObject());
  StepFrames(1);
  for (int i = 0; i < 7; ++i) EXPECT_NE(backend->ReserveVoice(), kNoVoice) << "the source's voice came back";
}

TEST_F(AudioTest, BadInputWarnsInsteadOfCrashing) {
  int warnings = 0;
  Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
  EXPECT_EQ(AudioClip::Create("broken", {0.0f}, 0), nullptr);
  const auto clamped = AudioClip::Create("loud", {2.0f, std::nanf(""), -3.0f}, kRate);
  AudioSource* silent = Source(nullptr);
  silent->Play();
  silent->PlayOneShot(nullptr);
  Log::ResetSink();
  EXPECT_EQ(warnings, 4);
  EXPECT_EQ(clamped->Samples(), (std::vector<float>{1.0f, 0.0f, -1.0f}));
  EXPECT_FALSE(silent->IsPlaying());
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
