// Audio sources on the null backend (headless: exact playing state from the real time pushed in).
// The same sources through a real mixer are in openal/.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace audio_tests;

namespace {

// Plays short tones through sources on the null backend and checks what is playing, and where, as
// time is stepped. Source and Tone from the fixture build the sounds; StepSeconds and StepFrames
// move the runtime on, and playback positions follow. The tests go from plain and looped playback
// through pitch, pause and app pause to one-shots, then turn to the pool of 8 voices the sources
// share, and to bad input.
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
  // After about 5.55 s the position has wrapped and counts within the current pass of 0.5 s.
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
  // 0.75 s plus 0.3 s at full speed goes past the 1 s end.
  StepSeconds(0.3f);
  EXPECT_FALSE(steps->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsAndUnPauseGoesOnFromThere) {
  AudioSource* lose = Source(Tone("Lose", 1.0f));
  lose->Play();
  StepSeconds(0.5f);
  lose->Pause();
  EXPECT_FALSE(lose->IsPlaying());
  // Longer than the whole clip, so a pause that let time run on would have finished it.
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
  // The second spent in the background does not count: still 0.5 s, then 1.0 s after another half
  // second.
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
  // The first one-shot is now 0.55 s old and past its 0.5 s; the second is 0.3 s old.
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
  // The sink writes to a local by reference, so it must be reset before the test returns.
  Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
  EXPECT_EQ(backend->StartOneShot(clip, {}), kNoVoice) << "the pool of 8 is full";
  Log::ResetSink();
  EXPECT_EQ(warnings, 1);

  StepSeconds(0.3f);  // every one-shot ends and gives its voice back
  const VoiceId reused = backend->StartOneShot(clip, {});
  EXPECT_NE(reused, kNoVoice);
  // The voices were given back and may be used again, so an id has to name one sound and not just
  // a place in the pool.
  for (VoiceId old : shots) EXPECT_FALSE(backend->IsActive(old)) << "an old id must not see the new sound";

  source->Destroy(&source->gameObject());
  StepFrames(1);
  // If the last one-shot still holds a voice, 7 are free only because the source's returned;
  // otherwise there would be 6.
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
  // Four calls with bad input, four warnings; the three bad samples of one clip do not add more.
  EXPECT_EQ(warnings, 4);
  // Samples are clamped to -1..1, and a NaN becomes silence.
  EXPECT_EQ(clamped->Samples(), (std::vector<float>{1.0f, 0.0f, -1.0f}));
  EXPECT_FALSE(silent->IsPlaying());
}

}  // namespace
