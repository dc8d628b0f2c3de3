// The audio manager's table of named sounds on the null backend: look-ups by name, volumes,
// the time-scale pitch, the fade and the one-shots.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSpeedMatcher.h"
#include "support/SceneFixture.h"

namespace {

// A constant signal at 1000 samples a second, so the length is easy to check: 0.5 s becomes 500
// samples. Only the duration matters to these tests, not what the clip sounds like.
std::shared_ptr<const engine::AudioClip> Clip(const char* name, float seconds) {
  return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), 0.1f), 1000);
}

// The defaults describe a plain sound: full volume, no loop, its own pitch whatever the time
// scale. A test spells out just the fields it is about.
Sound Entry(const char* name, float seconds, float volume = 1.0f, bool loop = false, bool followsTime = false,
            float pitch = 1.0f) {
  Sound sound;
  sound.name = name;
  sound.clip = Clip(name, seconds);
  sound.volume = volume;
  sound.pitch = pitch;
  sound.loop = loop;
  sound.FixTimeScale = followsTime;
  return sound;
}

// Puts a null backend under the engine's audio and records each Sound event as text, so tests can
// check both the state of the sources and the calls reported. Tests build their own manager
// through Manager(), since each needs a different table.
class AudioManagerTest : public testing_support::SceneFixture {
 protected:
  AudioManagerTest() {
    // The backend member is already constructed when this body runs, and it is in place before any
    // test creates a source.
    engine::Audio::UseBackend(backend);
    listener = engine::GameEvents::AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      if (name == "Sound") sounds.push_back(fields["name"].get<std::string>() + ":" + fields["op"].get<std::string>());
    });
  }
  // Undoes both global registrations, so neither the listener nor this test's backend carries over
  // into the next test.
  ~AudioManagerTest() override {
    engine::GameEvents::RemoveListener(listener);
    engine::Audio::UseBackend(nullptr);
  }

  /// A manager holding `table`, built as the scene builds it: the table is set before it wakes.
  AudioManager* Manager(std::vector<Sound> table) {
    AudioManager* manager = nullptr;
    scene().Build([&] {
      manager = scene().CreateObject("AudioManager")->AddComponent<AudioManager>();
      manager->sounds = std::move(table);
    });
    return manager;
  }
  // The manager fills in the source of each entry when it wakes, so this is valid only after
  // Manager() has returned, and only for an index inside the table.
  engine::AudioSource& SourceOf(AudioManager& manager, std::size_t entry) { return *manager.sounds[entry].source; }

  std::shared_ptr<engine::NullAudioBackend> backend = std::make_shared<engine::NullAudioBackend>(16);
  std::vector<std::string> sounds;  // "name:op" of each reported call
  engine::GameEvents::ListenerId listener = 0;
};

TEST_F(AudioManagerTest, EachEntryGetsASourceSetFromItsRecordAndTheManagerIsTheInstance) {
  AudioManager* manager = Manager({Entry("Ambient", 2.0f, 0.35f, /*loop=*/true), Entry("Win", 1.0f, 0.8f)});
  ASSERT_EQ(AudioManager::Instance(), manager);
  engine::AudioSource& ambient = SourceOf(*manager, 0);
  EXPECT_EQ(&ambient.gameObject(), &manager->gameObject());
  EXPECT_EQ(ambient.clip, manager->sounds[0].clip);
  EXPECT_FLOAT_EQ(ambient.volume, 0.35f);
  EXPECT_TRUE(ambient.loop);
  EXPECT_FALSE(SourceOf(*manager, 1).loop);
  // Two entries on one object still need separate sources, or setting the volume or loop of one
  // would change the other.
  EXPECT_NE(&ambient, &SourceOf(*manager, 1));
}

TEST_F(AudioManagerTest, EveryOperationActsOnTheFirstOfTwoEntriesWithTheSameName) {
  AudioManager* manager = Manager({Entry("Win", 1.0f), Entry("Win", 1.0f)});
  engine::AudioSource& first = SourceOf(*manager, 0);
  engine::AudioSource& second = SourceOf(*manager, 1);

  manager->Play("Win");
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_FALSE(second.IsPlaying());
  EXPECT_TRUE(manager->PlayingDetection("Win"));
  manager->SetVolume("Win", 0.3f);
  EXPECT_FLOAT_EQ(first.volume, 0.3f);
  EXPECT_FLOAT_EQ(second.volume, 1.0f);
  manager->PlayOnShot("Win");
  EXPECT_EQ(first.ActiveOneShotCount(), 1);
  EXPECT_EQ(second.ActiveOneShotCount(), 0);

  // Started directly on the source, because a call by name can only reach the first entry.
  second.Play();  // the second one playing does not make the name read as playing
  manager->Stop("Win");
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_FALSE(manager->PlayingDetection("Win"));
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioManagerTest, CallsThatFindTheirSoundAreReportedAndUnknownNamesOnlyWarn) {
  std::vector<std::string> warnings;
  // The sink refers to a local vector, so it has to be reset before this test returns.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  AudioManager* manager = Manager({Entry("Lose", 1.0f), Entry("SpeedUp", 0.5f)});
  manager->Play("Lose");
  manager->PlayOnShot("SpeedUp");
  manager->Stop("Lose");
  manager->Play("lose");  // names are case-sensitive
  manager->Stop("Nowhere");
  EXPECT_FALSE(manager->PlayingDetection("Nowhere"));
  engine::Log::ResetSink();

  // Three calls found their sound and appear in call order; asking whether a sound is playing
  // reports nothing.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Lose:play", "SpeedUp:oneshot", "Lose:stop"}));
  // One each for playing "lose", stopping "Nowhere" and asking about "Nowhere".
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_FALSE(SourceOf(*manager, 0).IsPlaying());
}

TEST_F(AudioManagerTest, UnmuteSetsEverySoundToFullVolumeNotToItsAuthoredOne) {
  AudioManager* manager = Manager({Entry("Ambient", 1.0f, 0.35f), Entry("Crowd", 1.0f, 0.7f)});
  // Gives Unmute three different volumes it could return to: 0.35 authored, 0.3 last set and 1.0.
  // Only the last passes below.
  manager->SetVolume("Ambient", 0.3f);
  manager->Mute();
  EXPECT_FLOAT_EQ(SourceOf(*manager, 0).volume, 0.0f);
  EXPECT_FLOAT_EQ(SourceOf(*manager, 1).volume, 0.0f);
  manager->Unmute();
  EXPECT_FLOAT_EQ(SourceOf(*manager, 0).volume, 1.0f);
  EXPECT_FLOAT_EQ(SourceOf(*manager, 1).volume, 1.0f);
}

TEST_F(AudioManagerTest, SoundsThatFollowTheTimeScalePlayAtItsPitchAndStandStillAtZero) {
  AudioManager* manager = Manager({Entry("FootSteps", 4.0f, 1.0f, true, /*followsTime=*/true, /*pitch=*/1.5f),
                                   Entry("Win", 4.0f, 1.0f, false, /*followsTime=*/false, /*pitch=*/1.5f)});
  engine::AudioSource& steps = SourceOf(*manager, 0);
  engine::AudioSource& win = SourceOf(*manager, 1);
  // Only the entry with FixTimeScale is handed to the speed matcher; "Win" stays out of its list.
  ASSERT_EQ(AudioSpeedMatcher::Instance()->audioSources.size(), 1u);
  manager->Play("FootSteps");
  manager->Play("Win");
  StepFrames(1);
  // The time scale replaces the authored pitch and does not multiply it: 1.5 becomes 1.0 here, and
  // 0.25 further down, not 0.375.
  EXPECT_FLOAT_EQ(steps.pitch, 1.0f);
  EXPECT_FLOAT_EQ(win.pitch, 1.5f);  // authored, and left alone

  runtime.clock.SetTimeScale(0.25f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(steps.pitch, 0.25f);

  runtime.clock.SetTimeScale(0.0f);
  // One frame lets the zero pitch take effect before the position is read; otherwise the sound
  // could still advance after the reading.
  StepFrames(1);
  const double heldAt = steps.PlaybackSeconds();
  StepFrames(30);
  EXPECT_FLOAT_EQ(steps.pitch, 0.0f);
  EXPECT_DOUBLE_EQ(steps.PlaybackSeconds(), heldAt);
  // A zero pitch holds the sound in place without stopping it, so it still counts as playing.
  EXPECT_TRUE(steps.IsPlaying());
  EXPECT_GT(win.PlaybackSeconds(), 0.5);  // the rest of the sounds go on
}

// One fade and the volumes expected along it. Times count from the start of the fade and must
// ascend, because the test steps only the difference between neighbours.
struct FadeCase {
  float duration;
  struct Check {
    float atSeconds;
    float volume;
  };
  std::vector<Check> checks;
};
void PrintTo(const FadeCase& fade, std::ostream* out) { *out << "a fade of " << fade.duration << " s"; }

class AudioManagerFade : public AudioManagerTest, public testing::WithParamInterface<FadeCase> {};

// The blend runs on elapsed seconds, not on the share of the duration: a long fade reaches its
// target after one second and holds it; a short one stops half-way. Both end at the start volume.
TEST_P(AudioManagerFade, TheVolumeMovesOnElapsedSecondsThenReturnsToWhereItStarted) {
  AudioManager* manager = Manager({Entry("Ambient", 10.0f, 1.0f, true)});
  manager->Play("Ambient");
  // Fades from 1 towards 0, so during the first second the volume is 1 minus the elapsed seconds:
  // 0.75 after 0.25 s for either duration. The 0.5 s fade gets no lower than about 0.5 before it
  // jumps back to 1.
  manager->StartFade("Ambient", GetParam().duration, 0.0f);
  float elapsed = 0.0f;
  for (const FadeCase::Check& check : GetParam().checks) {
    StepSeconds(check.atSeconds - elapsed);
    elapsed = check.atSeconds;
    // The volume falls by 1 per second, so 0.04 allows for 0.04 s of frame rounding.
    EXPECT_NEAR(SourceOf(*manager, 0).volume, check.volume, 0.04f) << "after " << check.atSeconds << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(AudioFades, AudioManagerFade,
                         testing::Values(FadeCase{3.0f, {{0.25f, 0.75f}, {0.5f, 0.5f}, {1.1f, 0.0f}, {2.9f, 0.0f}, {3.1f, 1.0f}}},
                                         FadeCase{0.5f, {{0.25f, 0.75f}, {0.45f, 0.55f}, {0.6f, 1.0f}, {1.5f, 1.0f}}}),
                         [](const testing::TestParamInfo<FadeCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and each must be unique, so a duration such as 0.5 can't be
                           // used directly.
                           return info.param.duration > 1.0f ? std::string("LongerThanASecond") : std::string("HalfASecond");
                         });

TEST_F(AudioManagerTest, OneShotsOverlapEachOtherAndTheOrdinaryPlayback) {
  // Looping keeps the ordinary playback alive past the clip's 0.5 s, so its end can't be confused
  // with that of the one-shots.
  AudioManager* manager = Manager({Entry("SpeedUp", 0.5f, 1.0f, /*loop=*/true)});
  engine::AudioSource& speedUp = SourceOf(*manager, 0);
  manager->Play("SpeedUp");
  manager->PlayOnShot("SpeedUp");
  StepFrames(3);
  manager->PlayOnShot("SpeedUp");
  EXPECT_EQ(speedUp.ActiveOneShotCount(), 2);
  EXPECT_TRUE(speedUp.IsPlaying());
  // Longer than the whole clip, so even the one-shot started last has run out.
  StepSeconds(0.55f);
  EXPECT_EQ(speedUp.ActiveOneShotCount(), 0);  // each ended by itself
  EXPECT_TRUE(speedUp.IsPlaying());            // the loop went on through them
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndAReloadLeavesNoInstance) {
  AudioManager* first = Manager({Entry("Win", 1.0f)});
  AudioManager* second = Manager({Entry("Win", 1.0f)});
  // The reference is taken while the object still exists and reads as false once it is destroyed;
  // the raw pointer could not be checked after that.
  engine::Ref<engine::GameObject> secondObject(&second->gameObject());
  EXPECT_EQ(AudioManager::Instance(), first);
  // The surplus manager is gone only after a frame has passed, and the first must be the instance
  // both before and after.
  StepFrames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(AudioManager::Instance(), first);

  Reload();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
