// The chaser roster: one group per level under AiData, switched on by level with the easy
// preset of the difficulty curve, listed in hierarchy order, and let go at the run's end.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChaserFixture.h"

namespace {

/// The ten shared values, to compare presets whole.
std::vector<float> Tuning(const AiData& d) {
  // The order is a contract: the expected lists below, the pointers in Author() and the brace
  // lists for the presets all follow it, so a new or moved field must change in each of them.
  return {d.moveEstimationAmount, d.runSpeed,         d.tackleSpeedDamper, d.tackleEstimationAmount,
          d.tackleStopDelay,      d.tackleStartRange, d.grabSpeedDamper,   d.grabEstimationAmount,
          d.grabStopDelay,        d.grabStartRange};
}
const std::vector<float> kEasy{6.0f, 5.0f, 4.1f, 3.0f, 0.5f, 10.0f, 5.5f, 1.0f, 0.8f, 7.0f};
const std::vector<float> kNormal{6.0f, 5.0f, 4.0f, 5.0f, 0.5f, 9.0f, 4.0f, 3.0f, 0.8f, 7.0f};
// Each value differs from the one in the same slot of both presets, so a field that a preset fails
// to write shows up in the comparison.
const std::vector<float> kAuthored{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 11.0f};

class ChaserRosterTest : public testing_support::ChaserFixture {
 protected:
  /// A scene's AiData with three level groups of 2, 3 and 1 chasers; in level 2's group the
  /// second chaser sits one level deeper, below a "Pack" object, and a third follows it.
  ChaserRosterTest() : ChaserFixture(false) {
    // One build spans the whole tree, with AddChaser's own builds nested in it, so no chaser wakes
    // before AiData has switched its group off.
    scene().Build([&] {
      roster = scene().CreateObject("AiData");
      for (int level = 1; level <= 3; ++level) {
        groups.push_back(scene().CreateObject("Level" + std::to_string(level), &roster->transform()));
      }
      AddTo(groups[0], 2);
      level2.push_back(AddChaser({0.0f, 0.0f, 10.0f}, 5.0f, 0.0f, &groups[1]->transform()).brain);
      // Created between the two direct children, so a depth-first walk gives the order stored in
      // level2, while a walk by depth would put this chaser last.
      engine::GameObject* pack = scene().CreateObject("Pack", &groups[1]->transform());
      level2.push_back(AddChaser({5.0f, 0.0f, 10.0f}, 5.0f, 0.0f, &pack->transform()).brain);
      level2.push_back(AddChaser({-5.0f, 0.0f, 10.0f}, 5.0f, 0.0f, &groups[1]->transform()).brain);
      AddTo(groups[2], 1);
      // Added once the groups exist beneath it. The base was told not to make an AiData, so the
      // inherited pointer is still null until this line.
      data = roster->AddComponent<AiData>();
    });
  }
  void AddTo(engine::GameObject* group, int count) {
    for (int i = 0; i < count; ++i) AddChaser({2.0f * i, 0.0f, 20.0f}, 5.0f, 0.0f, &group->transform());
  }
  void Author() {
    float* fields[] = {&data->moveEstimationAmount, &data->runSpeed,         &data->tackleSpeedDamper,
                       &data->tackleEstimationAmount, &data->tackleStopDelay, &data->tackleStartRange,
                       &data->grabSpeedDamper,      &data->grabEstimationAmount, &data->grabStopDelay,
                       &data->grabStartRange};
    // The bound comes from kAuthored, so that list must not grow longer than the pointer array.
    for (std::size_t i = 0; i < kAuthored.size(); ++i) *fields[i] = kAuthored[i];
  }
  std::vector<AiBrain*> Listed() const {
    std::vector<AiBrain*> brains;
    // The roster stores handles; unwrapping them lets a test compare the chasers by identity and
    // in order.
    for (const auto& brain : data->aiBrains) brains.push_back(brain.Get());
    return brains;
  }

  engine::GameObject* roster = nullptr;
  std::vector<engine::GameObject*> groups;
  std::vector<AiBrain*> level2;
};

TEST_F(ChaserRosterTest, AtCreationEveryGroupIsSwitchedOffAndTheListIsEmpty) {
  for (engine::GameObject* g : groups) EXPECT_FALSE(g->ActiveSelf()) << g->name;
  EXPECT_FALSE(level2[0]->IsAwake()) << "no chaser wakes before its level is set up";
  EXPECT_TRUE(data->aiBrains.empty());
}

TEST_F(ChaserRosterTest, LevelTwoOnTheCurveGetsTheEasyPresetAndListsItsGroupInHierarchyOrder) {
  // Distinct values go in first, since a fresh AiData already holds the easy ones and the
  // comparison would pass without any write.
  Author();
  data->OnDifficultyCurve = true;
  // Levels count from one and the groups vector from zero, so level 2 is groups[1].
  data->SetupAi(2);
  EXPECT_EQ(Tuning(*data), kEasy);
  EXPECT_FALSE(groups[0]->ActiveSelf());
  EXPECT_TRUE(groups[1]->ActiveSelf());
  EXPECT_FALSE(groups[2]->ActiveSelf());
  EXPECT_EQ(Listed(), level2);

  StepFrames(1);
  // A set is used because the order in which the chasers report their placement does not matter
  // here, just that the ids are 0, 1 and 2.
  std::set<int> ids;
  for (const nlohmann::json& placed : Events("ChaserPlaced")) ids.insert(placed["id"].get<int>());
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2})) << "named by their place in the list";
}

TEST_F(ChaserRosterTest, OffTheCurveTheAuthoredValuesHoldOnEveryLevel) {
  Author();
  data->OnDifficultyCurve = false;
  for (int level = 1; level <= 3; ++level) {
    data->SetupAi(level);
    EXPECT_EQ(Tuning(*data), kAuthored) << "level " << level;
  }
}

TEST_F(ChaserRosterTest, TheCurveCoversLevelsOneToThreeOnly) {
  for (int level : {0, 4, -1}) {
    Author();
    // Called directly instead of through SetupAi, so levels without a group can be tried with
    // nothing but the tuning in play.
    data->ApplyDifficultyCurve(level);
    EXPECT_EQ(Tuning(*data), kAuthored) << "level " << level;
  }
  for (int level : {1, 3}) {
    // Written again in each round; otherwise level 3 would pass on the easy values left behind by
    // level 1.
    Author();
    data->ApplyDifficultyCurve(level);
    EXPECT_EQ(Tuning(*data), kEasy) << "level " << level;
  }
}

TEST_F(ChaserRosterTest, ThePresetsWriteTheirTenValues) {
  // Normal goes first because the defaults are already the easy values; each call then has
  // something to change.
  data->ApplyNormalDifficulty();
  EXPECT_EQ(Tuning(*data), kNormal);
  data->ApplyEasyDifficulty();
  EXPECT_EQ(Tuning(*data), kEasy);
}

TEST_F(ChaserRosterTest, ThePresetsAreTheOnesTheSceneAuthoredAndTheCurveWritesTheEasyOne) {
  // The presets are data on the component, in the same field order as Tuning(). Values unlike the
  // defaults show that the curve reads these fields and not fixed numbers.
  data->EasyPreset = {1.5f, 3.0f, 1.3f, 5.0f, 0.5f, 4.5f, 1.6f, 3.0f, 0.8f, 3.5f};
  data->NormalPreset = {2.5f, 3.5f, 1.1f, 6.0f, 0.4f, 5.0f, 1.3f, 4.0f, 0.7f, 4.0f};
  const std::vector<float> easy{1.5f, 3.0f, 1.3f, 5.0f, 0.5f, 4.5f, 1.6f, 3.0f, 0.8f, 3.5f};
  const std::vector<float> normal{2.5f, 3.5f, 1.1f, 6.0f, 0.4f, 5.0f, 1.3f, 4.0f, 0.7f, 4.0f};
  Author();
  data->OnDifficultyCurve = true;
  data->SetupAi(3);
  EXPECT_EQ(Tuning(*data), easy);
  data->ApplyNormalDifficulty();
  EXPECT_EQ(Tuning(*data), normal);
}

TEST_F(ChaserRosterTest, BeforeTheSetupLettingGoDoesNothing) {
  data->DisableAi();
  EXPECT_TRUE(Events("ChasersLetGo").empty());
  EXPECT_TRUE(data->aiBrains.empty());
}

TEST_F(ChaserRosterTest, LettingGoStopsEveryListedChaserAndKeepsTheList) {
  data->SetupAi(2);
  StepFrames(1);
  // The first chaser stands at z = 10, 3 units away and within its sight range of 5. The other two
  // are 5 to the side as well, about 5.8 away, and so out of range.
  PlaceRunner({0.0f, kGround, 13.0f});  // seen by the first chaser
  StepFrames(2);
  ASSERT_EQ(level2[0]->MyState(), AiState::Chase);

  data->DisableAi();
  StepFrames(1);
  EXPECT_EQ(Events("ChasersLetGo"), (std::vector<nlohmann::json>{{{"count", 3}}}));
  for (AiBrain* brain : level2) {
    EXPECT_EQ(brain->gameObject().GetComponent<AiFieldOfView>(), nullptr);
    EXPECT_FALSE(brain->myFollow->operational);
  }
  EXPECT_FALSE(level2[0]->myFollow->IsChasing());
  // Letting go leaves the list filled, which is what allows a second call to reach the same
  // chasers.
  EXPECT_EQ(Listed(), level2);

  // As when the boss gets the runner after the final hit began: a second round, no one moves.
  const engine::Vec3 at = level2[0]->transform().Position();
  // The listed chasers have already lost their AiFieldOfView, so this call has to cope with its
  // absence. It still records its own event.
  data->DisableAi();
  StepSeconds(1.0f);
  EXPECT_EQ(Events("ChasersLetGo").size(), 2u);
  EXPECT_EQ(level2[0]->transform().Position(), at);
}

TEST_F(ChaserRosterTest, DisableOnTestSwitchesTheWholeRosterOff) {
  data->SetupAi(1);
  data->DisableOnTest();
  // Level 1's group was switched on just before; turning off the roster object above it takes
  // every group out of play, whatever its own flag says.
  EXPECT_FALSE(roster->ActiveInHierarchy());
}

}  // namespace
