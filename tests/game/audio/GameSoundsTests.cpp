// The game's six sounds, baked at build time, and the manager the level builds from the tuning file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Tuning.h"
#include "content/audio/GameSounds.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/arena/ArenaTuningFile.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSpeedMatcher.h"
#include "game/audio/GameSoundsFixture.h"
#include "support/SceneFixture.h"

using namespace sound_tests;

namespace {

// Checks the synthesised clips at two levels. The parameterised cases measure each clip's raw
// samples against a row of expected looping and length, and a plain test compares whole sample
// arrays so that no two names share a sound. The fixture's tests then build the manager from the
// tuning JSON and compare its table with that same JSON and with the shared clips. The JSON is a
// member of the fixture and is read only when Build() runs, so a test can damage it first and
// watch the build fail.
struct ClipShape {
  const char* name;
  bool loops;
  float shortestSeconds;
  float longestSeconds;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the namespace
// of ClipShape; a failing case then prints its sound's name.
void PrintTo(const ClipShape& shape, std::ostream* out) { *out << shape.name; }

class GameSoundClip : public testing::TestWithParam<ClipShape> {};

TEST_P(GameSoundClip, IsAudibleNeverClipsAndJoinsOrEndsWithoutAClick) {
  const ClipShape shape = GetParam();
  const auto clip = content::GameSoundClip(shape.name);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), shape.name);
  EXPECT_GE(clip->LengthSeconds(), shape.shortestSeconds);
  EXPECT_LE(clip->LengthSeconds(), shape.longestSeconds);
  const std::vector<float>& samples = clip->Samples();
  EXPECT_LE(Peak(samples), 0.85f);  // headroom for the mixer
  // The two lower bounds work together: a lone spike could reach a peak of 0.5 in near silence,
  // but it would not lift the RMS over the whole clip above 0.04.
  EXPECT_GE(Peak(samples), 0.5f);
  EXPECT_GT(Rms(samples), 0.04f);
  // Clicks: a one-shot starts and ends at rest; a loop's end runs on into its start no more
  // abruptly than the sound moves anywhere inside it.
  const float first = samples.front(), last = samples.back();
  if (shape.loops) {
    // The clip sets its own limit for the seam: if its largest step between neighbours is 0.1 and
    // it ends on 0.3, it must start between 0.2 and 0.4.
    float biggestStep = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::fabs(first - last), biggestStep);
  } else {
    EXPECT_LT(std::fabs(first), 0.01f);
    EXPECT_LT(std::fabs(last), 0.01f);
  }
  // Made once: every level's manager shares the same samples.
  EXPECT_EQ(content::GameSoundClip(shape.name), clip);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, GameSoundClip,
                         testing::Values(ClipShape{"Ambient", true, 3.0f, 10.0f}, ClipShape{"FootSteps", true, 0.3f, 1.0f},
                                         ClipShape{"Win", false, 1.0f, 3.0f}, ClipShape{"Lose", false, 0.8f, 2.5f},
                                         ClipShape{"SpeedUp", false, 0.3f, 1.0f}, ClipShape{"Crowd", false, 1.0f, 3.0f},
                                         ClipShape{"Hit", false, 0.2f, 0.8f}, ClipShape{"TileTick", false, 0.03f, 0.15f},
                                         ClipShape{"Coins", false, 0.4f, 1.5f}, ClipShape{"BallPickup", false, 0.15f, 0.5f}),
                         [](const testing::TestParamInfo<ClipShape>& info) { return std::string(info.param.name); });

TEST(GameSounds, EachNameHasItsOwnSoundAndOthersHaveNone) {
  EXPECT_EQ(content::GameSoundClip("Fanfare"), nullptr);
  // Lookup is case-sensitive: "Win" is a sound, "win" is not.
  EXPECT_EQ(content::GameSoundClip("win"), nullptr);
  std::vector<std::vector<float>> seen;
  for (std::string_view name : content::kGameSoundNames) {
    const auto clip = content::GameSoundClip(name);
    ASSERT_TRUE(clip) << name;
    // The clip is compared with the earlier ones before it is added itself; the other way round it
    // would always count once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), clip->Samples()), 0) << name << " repeats another sound";
    seen.push_back(clip->Samples());
  }
}

TEST(GameSounds, TheBakedClipsAreExactlyWhatTheSynthesisersMakeNow) {
  // A stale bake (a synthesiser changed, the executable not rebuilt from it) shows here.
  for (std::string_view name : content::kGameSoundNames) {
    const auto clip = content::GameSoundClip(name);
    ASSERT_TRUE(clip) << name << " was not baked";
    EXPECT_TRUE(clip->Samples() == content::SynthesiseGameSound(name)) << name;
  }
}

// The six sounds of play first, then the four of the payoff (the hit, the tiles' ticks, the
// coins, a ball picked up): one-shots that keep their pitch whatever the time scale.
TEST_F(SoundBankTest, TheTableHoldsEverySoundWithItsTunedSettingsAndTheTwoThatFollowTime) {
  AudioManager* manager = Build();
  ASSERT_EQ(AudioManager::Instance(), manager);
  ASSERT_EQ(manager->sounds.size(), 10u);
  std::vector<engine::AudioSource*> following;
  for (std::size_t i = 0; i < manager->sounds.size(); ++i) {
    const Sound& sound = manager->sounds[i];
    SCOPED_TRACE(sound.name);
    EXPECT_EQ(sound.name, content::kGameSoundNames[i]);
    const nlohmann::json& tuned = json["sounds"][sound.name];
    EXPECT_EQ(sound.clip, content::GameSoundClip(sound.name));
    ASSERT_TRUE(sound.source);
    EXPECT_FLOAT_EQ(sound.source->volume, tuned["volume"].get<float>());
    EXPECT_EQ(sound.source->loop, tuned["loop"].get<bool>());
    if (sound.FixTimeScale) following.push_back(sound.source.Get());
  }
  // The footsteps and the crowd slow down with the game.
  ASSERT_EQ(following.size(), 2u);
  EXPECT_EQ(following[0], manager->sounds[1].source.Get());
  EXPECT_EQ(following[1], manager->sounds[5].source.Get());
  const auto& matched = AudioSpeedMatcher::Instance()->audioSources;
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_EQ(matched[0].Get(), following[0]);
  EXPECT_EQ(matched[1].Get(), following[1]);
  // Loops are the two that run on under the play: the murmur and the steps.
  EXPECT_TRUE(manager->sounds[0].loop);
  EXPECT_TRUE(manager->sounds[1].loop);
  for (std::size_t i = 2; i < manager->sounds.size(); ++i) EXPECT_FALSE(manager->sounds[i].loop) << manager->sounds[i].name;
}

TEST_F(SoundBankTest, AMissingSettingNamesTheFileAndTheKey) {
  json["sounds"]["Win"].erase("volume");
  try {
    Build();
    // Reached only if Build() returns. An exception of another type is not caught below and fails
    // the test as well.
    FAIL() << "a sound without a volume was accepted";
  } catch (const content::TuningError& error) {
    EXPECT_NE(std::string(error.what()).find("content/level.json"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("\"sounds.Win.volume\""), std::string::npos);
  }
}

}  // namespace
