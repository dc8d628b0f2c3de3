// The crowd's reactions: every registered row glides back to rest, then jumps along a curve at a
// speed drawn for it; a new reaction cuts the last one off; only the excitement cheers. Also the
// ball-collection burst and the speed particles.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/GameEvents.h"
#include "game/arena/EnvWinAnimation.h"
#include "game/arena/VfxManager.h"
#include "game/audio/AudioManager.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vec3;

// Rises linearly to 2 at curve time 5 and falls back to 0 at 10.
const engine::FloatCurve kPeak({{0.0f, 0.0f, 0.4f, 0.4f}, {5.0f, 2.0f, 0.4f, -0.4f}, {10.0f, 0.0f, -0.4f, -0.4f}});

class CrowdTest : public testing_support::SceneFixture {
 protected:
  CrowdTest() {
    engine::Audio::UseBackend(backend);
    listener = engine::GameEvents::AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      if (name == "Sound" && fields["name"] == "Crowd") crowdSounds.push_back(fields["op"].get<std::string>());
      if (name == "Crowd") reactions.push_back(fields);
    });
    scene().Build([&] {
      auto* audio = scene().CreateObject("AudioManager")->AddComponent<AudioManager>();
      Sound crowd;
      crowd.name = "Crowd";
      crowd.clip = engine::AudioClip::Create("Crowd", std::vector<float>(500, 0.1f), 1000);
      audio->sounds = {crowd};
      vfx = scene().CreateObject("VfxManager")->AddComponent<VfxManager>();
      vfx->spectatorsJumpCurve = {kPeak};
    });
    // A stand placed higher: its rows keep their own rest x and z.
    stand = &scene().CreateObject("Stand")->transform();
    stand->SetPosition({30.0f, 6.0f, 12.0f});
    StepFrames(1);  // reactions below come between frames of 1/60 s
  }
  ~CrowdTest() override {
    engine::GameEvents::RemoveListener(listener);
    engine::Audio::UseBackend(nullptr);
  }

  /// `count` rows under the stand, each resting at (3, 0, 2 i), registered with the crowd.
  std::vector<EnvWinAnimation*> Rows(int count) {
    std::vector<EnvWinAnimation*> rows;
    for (int i = 0; i < count; ++i) {
      engine::GameObject* row = scene().CreateObject("RowSpec", stand);
      row->transform().localPosition = {3.0f, 0.0f, 2.0f * i};
      rows.push_back(row->AddComponent<EnvWinAnimation>());
      vfx->AddSpectator(rows.back());
    }
    return rows;
  }
  void FixSpeed(float speed) { vfx->MinspecsJumpSpeed = vfx->MaxspecsJumpSpeed = speed; }
  /// The row's local height after each frame of the next `seconds`.
  std::vector<float> HeightsOver(EnvWinAnimation& row, float seconds) {
    std::vector<float> heights;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
      StepFrames(1);
      heights.push_back(row.transform().localPosition.y);
    }
    return heights;
  }

  std::shared_ptr<engine::NullAudioBackend> backend = std::make_shared<engine::NullAudioBackend>(8);
  VfxManager* vfx = nullptr;
  engine::Transform* stand = nullptr;
  std::vector<std::string> crowdSounds;
  std::vector<engine::GameEvents::Fields> reactions;
  engine::GameEvents::ListenerId listener = 0;
};

TEST_F(CrowdTest, ARowReturnsToRestThenJumpsAlongItsCurveAndLandsWhereItRests) {
  EnvWinAnimation& row = *Rows(1)[0];
  FixSpeed(5.0f);  // 10 curve units in 2 seconds
  vfx->PlaySpectatorsEvent();
  const std::vector<float> heights = HeightsOver(row, 3.0f);

  // 0.2 s back to rest (it was there already), then the curve: its peak of 2 a second later,
  // down again 2 s after it began, and still.
  for (int frame = 0; frame < 11; ++frame) EXPECT_FLOAT_EQ(heights[frame], 0.0f) << frame;
  const auto peak = std::max_element(heights.begin(), heights.end());
  EXPECT_NEAR(*peak, 2.0f, 0.02f);
  EXPECT_NEAR((peak - heights.begin()) / 60.0f, 1.2f, 0.05f);
  // The last step lands within a step of the rest height (where the row then stays).
  for (int frame = 134; frame < 180; ++frame) EXPECT_NEAR(heights[frame], 0.0f, 0.05f) << frame;
  EXPECT_GT(heights[128], 0.05f);
  EXPECT_FLOAT_EQ(row.transform().localPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(row.transform().localPosition.z, 0.0f);
}

TEST_F(CrowdTest, EachRowDrawsItsOwnSpeedSoTheStandsBobOutOfStep) {
  const std::vector<EnvWinAnimation*> rows = Rows(20);
  vfx->MinspecsJumpSpeed = 2.0f;
  vfx->MaxspecsJumpSpeed = 5.0f;
  vfx->PlaySpectatorsExcitement();
  std::vector<float> lastMoved(rows.size(), 0.0f);
  std::vector<float> previous(rows.size(), 0.0f);
  for (int frame = 1; frame <= 6 * 60; ++frame) {
    StepFrames(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Vec3 at = rows[i]->transform().localPosition;
      EXPECT_FLOAT_EQ(at.z, 2.0f * static_cast<float>(i));
      if (at.y != previous[i]) lastMoved[i] = static_cast<float>(frame) / 60.0f;
      previous[i] = at.y;
    }
  }
  // Each jump lasts 10 / speed seconds after the 0.2 s return: 2 to 5 seconds.
  for (float landed : lastMoved) {
    EXPECT_GE(landed, 0.2f + 2.0f - 0.1f);
    EXPECT_LE(landed, 0.2f + 5.0f + 0.05f);
  }
  EXPECT_GT(*std::max_element(lastMoved.begin(), lastMoved.end()) -
                *std::min_element(lastMoved.begin(), lastMoved.end()),
            0.5f);
}

TEST_F(CrowdTest, ANewReactionCutsTheJumpOffAndTheRowGlidesBackFromWhereItWas) {
  EnvWinAnimation& row = *Rows(1)[0];
  FixSpeed(5.0f);

  // Two reactions 0.1 s apart: the first jump never starts; the row lands 2.3 s after the first.
  vfx->PlaySpectatorsEvent();
  StepSeconds(0.1f);
  vfx->PlaySpectatorsEvent();
  std::vector<float> heights = HeightsOver(row, 2.5f);
  for (int frame = 0; frame < 11; ++frame) EXPECT_FLOAT_EQ(heights[frame], 0.0f) << frame;
  EXPECT_GT(heights[20], 0.0f);
  EXPECT_GT(heights[125], 0.0f);  // 2.2 s after the first reaction the second jump still runs
  EXPECT_NEAR(heights[140], 0.0f, 0.05f);

  // Mid-jump, at its peak: the next reaction brings it down in a straight glide of 0.2 s.
  vfx->PlaySpectatorsEvent();
  StepSeconds(1.2f);
  const float peak = row.transform().localPosition.y;
  ASSERT_NEAR(peak, 2.0f, 0.05f);
  vfx->PlaySpectatorsEvent();
  heights = HeightsOver(row, 0.5f);
  EXPECT_NEAR(heights[5], peak * (1.0f - 6.0f / 12.0f), 0.01f);
  EXPECT_NEAR(heights[10], peak * (1.0f - 11.0f / 12.0f), 0.01f);
  EXPECT_NEAR(heights[11], 0.0f, 0.05f);  // at rest, the new jump just begun
  EXPECT_GT(heights[29], heights[12]);    // climbing again
}

TEST_F(CrowdTest, TheExcitementCheersOnceWhateverTheRowsAndTheEventIsSilent) {
  for (int rowCount : {1, 40}) {
    SCOPED_TRACE(std::to_string(rowCount) + " rows");
    crowdSounds.clear();
    reactions.clear();
    const std::vector<EnvWinAnimation*> rows = Rows(rowCount);
    vfx->PlaySpectatorsExcitement();
    EXPECT_EQ(crowdSounds, std::vector<std::string>{"oneshot"});
    vfx->PlaySpectatorsEvent();
    EXPECT_EQ(crowdSounds.size(), 1u);
    const int registered = static_cast<int>(vfx->Spectators().size());
    EXPECT_EQ(reactions, (std::vector<engine::GameEvents::Fields>{{{"reaction", "Excitement"}, {"rows", registered}},
                                                                  {{"reaction", "Event"}, {"rows", registered}}}));
    StepSeconds(0.5f);
    for (EnvWinAnimation* row : rows) EXPECT_GT(row->transform().localPosition.y, 0.0f);
  }
}

TEST_F(CrowdTest, RowsOfADestroyedStandDropOutOfTheCrowd) {
  const std::vector<EnvWinAnimation*> rows = Rows(2);
  scene().Destroy(&rows[0]->gameObject());
  StepFrames(1);
  vfx->PlaySpectatorsEvent();
  StepSeconds(0.5f);
  EXPECT_GT(rows[1]->transform().localPosition.y, 0.0f);
}

TEST_F(CrowdTest, TheBurstPlaysWhereTheBallWasAndTheSpeedParticlesRunWhileTheSpeedUpLasts) {
  engine::ParticleSystem* burst = nullptr;
  engine::ParticleSystem* speed = nullptr;
  scene().Build([&] {
    burst = scene().CreateObject("Burst")->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->looping = false;
    burst->emissionRate = 0.0f;
    burst->bursts = {{0.0f, 12}};
    speed = scene().CreateObject("Speed")->AddComponent<engine::ParticleSystem>();
    speed->playOnAwake = false;
  });
  vfx->ballCollectionVfx = burst;
  vfx->speedVfx = speed;

  vfx->PlayBallCollectionVfx({4.0f, 2.5f, 30.0f});
  EXPECT_EQ(burst->transform().Position(), Vec3(4.0f, 2.5f, 30.0f));
  StepFrames(1);
  EXPECT_EQ(burst->ParticleCount(), 12);
  // A second ball before the first burst has died replays the burst at the new ball.
  vfx->PlayBallCollectionVfx({-4.0f, 2.5f, 40.0f});
  StepFrames(1);
  EXPECT_EQ(burst->ParticleCount(), 24);

  vfx->RestrictSpeedVFX(true);
  EXPECT_TRUE(speed->IsPlaying());
  vfx->RestrictSpeedVFX(false);
  EXPECT_FALSE(speed->IsPlaying());
}

}  // namespace
