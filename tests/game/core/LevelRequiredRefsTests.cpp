// The level's build refuses a reference it left empty: one line naming the object and the
// field, and no half-wired scene wakes. Each case builds the real level and then clears one
// field that a component of it cannot work without.
// (That the refused part never wakes is the engine's promise: tests/engine/RequiredRefsTests.cpp.)
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ai/AiFieldOfView.h"
#include "game/arena/BallSpawner.h"
#include "game/arena/EnvPlayground.h"
#include "game/arena/ShownInPathPhase.h"
#include "game/arena/VfxManager.h"
#include "game/camera/CameraEvents.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallCounter.h"
#include "game/finalhit/BallScaler.h"
#include "game/finalhit/FinalHitCountdown.h"
#include "game/finalhit/ImpactFeedback.h"
#include "game/finalhit/TileLabelLane.h"
#include "game/finalhit/TileRowCameraTarget.h"
#include "game/finalhit/UIResultVFX.h"
#include "game/path/MoveOnPath.h"
#include "game/path/PathValidity.h"
#include "game/path/UIManager.h"
#include "game/player/PlayerActionArea.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerForward.h"
#include "game/player/PlayerVFX.h"

namespace {

/// The first T of the scene, inactive objects included.
template <class T>
T& The(engine::Scene& scene) {
  // true takes in inactive objects, which matters for the chasers asleep in their groups. Where a
  // scene holds several T, the first one found is the one the case changes, so its expected line
  // has to name that object: Chaser_1_1 for the sight cases.
  T* found = scene.FindObjectOfType<T>(true);
  // A component missing from the level stops the case with its own message instead of a write
  // through a null pointer.
  if (!found) throw std::logic_error("the level has no such component");
  return *found;
}

struct ForgottenRef {
  // Becomes the last part of the gtest name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Runs on the scene just built and clears one field, so that a single error can be expected.
  std::function<void(engine::Scene&)> forget;
  const char* line;  // the one error line after "scene "Level" failed to build: "
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ForgottenRef. Without it a failing case would print the struct as raw bytes.
void PrintTo(const ForgottenRef& ref, std::ostream* out) { *out << ref.name; }

class ForgottenRefInTheLevel : public testing::TestWithParam<ForgottenRef> {
 protected:
  ForgottenRefInTheLevel() {
    runtime.UsePreferences(&prefs);
    // Keeps only errors, so that lesser messages logged during a load do not upset the count of
    // one. The text comes as a view, and emplace_back copies it into a string because the view
    // need not outlive the call.
    runtime.logSink = [this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) errors.emplace_back(text);
    };
  }
  // Declared before the runtime that is handed its address, so it is destroyed after it: members
  // go in reverse order.
  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  std::vector<std::string> errors;
};

TEST_P(ForgottenRefInTheLevel, IsRefusedInOneLineNamingTheObjectAndTheField) {
  // As RegisterScenes registers the level, with one field forgotten at the end of its build.
  runtime.scenes.Register(0, "Level", engine::RefusingEmptyRequiredRefs([&](engine::Scene& scene) {
                            content::BuildLevelScene(scene);
                            GetParam().forget(scene);
                          }));
  EXPECT_FALSE(runtime.scenes.LoadSceneNow(0));
  // An ASSERT, since the next line reads errors[0]. On a failure it prints every error collected,
  // which shows whether one cleared field set off others.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  // Compared whole, so a change of wording, object path or field name in the message has to be
  // made in the table too. For the first case the text reads: scene "Level" failed to build:
  // object "PathInput": MoveOnPath.ObjectToMove is required but empty.
  EXPECT_EQ(errors[0], std::string("scene \"Level\" failed to build: ") + GetParam().line);
  // PhaseSwitcher serves as the witness for the whole level. true searches inactive objects too,
  // so one left behind asleep would also be found.
  EXPECT_EQ(runtime.ActiveScene().Find("PhaseSwitcher", true), nullptr) << "nothing half-wired stays";
}

// To cover another required field, add a case with a new name, a lambda that clears the field and
// the line the check then gives. The object is named by its path from the root, as in
// Runner/PlayerBody/Model, and the field by component and member, so moving a component to another
// object changes its line here. The LevelManager object also carries BallSpawner, hence the case
// where the two names differ.
INSTANTIATE_TEST_SUITE_P(
    Level, ForgottenRefInTheLevel,
    testing::Values(
        ForgottenRef{"PathMotionsRunner", [](engine::Scene& s) { The<MoveOnPath>(s).ObjectToMove = nullptr; },
                     "object \"PathInput\": MoveOnPath.ObjectToMove is required but empty"},
        ForgottenRef{"PathChecksTouchdown", [](engine::Scene& s) { The<PathValidity>(s).TouchDown = nullptr; },
                     "object \"PathValidity\": PathValidity.TouchDown is required but empty"},
        ForgottenRef{"LevelsWinCondition", [](engine::Scene& s) { The<LevelManager>(s).WinCondition = nullptr; },
                     "object \"LevelManager\": LevelManager.WinCondition is required but empty"},
        ForgottenRef{"SpawnersBall", [](engine::Scene& s) { The<BallSpawner>(s).ballPrefab = {}; },
                     "object \"LevelManager\": BallSpawner.ballPrefab is required but empty"},
        ForgottenRef{"PhasesEventCamera", [](engine::Scene& s) { The<PhaseSwitcher>(s).EventCamera = nullptr; },
                     "object \"PhaseSwitcher\": PhaseSwitcher.EventCamera is required but empty"},
        ForgottenRef{"PhasesSwipes", [](engine::Scene& s) { The<PhaseSwitcher>(s).TrailInput = nullptr; },
                     "object \"PhaseSwitcher\": PhaseSwitcher.TrailInput is required but empty"},
        ForgottenRef{"BossCamera", [](engine::Scene& s) { The<AiBoss>(s).bossCamera = nullptr; },
                     "object \"Boss\": AiBoss.bossCamera is required but empty"},
        ForgottenRef{"CameraTargetsBoss", [](engine::Scene& s) { The<TileRowCameraTarget>(s).boss = nullptr; },
                     "object \"BossCameraTarget\": TileRowCameraTarget.boss is required but empty"},
        ForgottenRef{"NumberLanesTarget", [](engine::Scene& s) { The<TileLabelLane>(s).cameraTarget = nullptr; },
                     "object \"Boss\": TileLabelLane.cameraTarget is required but empty"},
        ForgottenRef{"HitsFlash", [](engine::Scene& s) { The<ImpactFeedback>(s).flash = nullptr; },
                     "object \"ImpactFeedback\": ImpactFeedback.flash is required but empty"},
        ForgottenRef{"ScalersBall", [](engine::Scene& s) { The<BallScaler>(s).playerBall = nullptr; },
                     "object \"BallScaler\": BallScaler.playerBall is required but empty"},
        ForgottenRef{"RunnersPelvis", [](engine::Scene& s) { The<PlayerControls>(s).Pelvis = nullptr; },
                     "object \"Runner\": PlayerControls.Pelvis is required but empty"},
        ForgottenRef{"RunnersMarker", [](engine::Scene& s) { The<PlayerActionArea>(s).AreaSprite = nullptr; },
                     "object \"Runner\": PlayerActionArea.AreaSprite is required but empty"},
        ForgottenRef{"RunnersShakeCamera", [](engine::Scene& s) { The<PlayerForward>(s).vcam = nullptr; },
                     "object \"Runner\": PlayerForward.vcam is required but empty"},
        ForgottenRef{"RunnersHand", [](engine::Scene& s) { The<PlayerAnimationEvents>(s).BallFollowParent = nullptr; },
                     "object \"Runner/PlayerBody/Model\": PlayerAnimationEvents.BallFollowParent is required but empty"},
        ForgottenRef{"RunnersLandingSmoke", [](engine::Scene& s) { The<PlayerVFX>(s)._landSmokes = nullptr; },
                     "object \"Runner/PlayerBody/Effects\": PlayerVFX._landSmokes is required but empty"},
        ForgottenRef{"FieldsFarZone", [](engine::Scene& s) { The<EnvPlayground>(s).blueTouchdown = nullptr; },
                     "object \"Field\": EnvPlayground.blueTouchdown is required but empty"},
        ForgottenRef{"SpeedStreaks", [](engine::Scene& s) { The<VfxManager>(s).speedVfx = nullptr; }, "object \"VfxManager\": VfxManager.speedVfx is required but empty"},
        ForgottenRef{"SightRingsMesh", [](engine::Scene& s) { The<ShownInPathPhase>(s).shown = nullptr; }, "object \"AiData/Level1/Chaser_1_1/SightRing\": ShownInPathPhase.shown is required but empty"},
        ForgottenRef{"ActionFramingGroup", [](engine::Scene& s) { The<CameraEvents>(s).ActionTargetGroup = nullptr; },
                     "object \"CameraEvents\": CameraEvents.ActionTargetGroup is required but empty"},
        ForgottenRef{"WinPanel", [](engine::Scene& s) { The<UIManager>(s).WinPanel = nullptr; }, "object \"Canvas\": UIManager.WinPanel is required but empty"},
        ForgottenRef{"CoinsShown", [](engine::Scene& s) { The<UIResultVFX>(s).CollectedCoins = nullptr; }, "object \"Canvas\": UIResultVFX.CollectedCoins is required but empty"},
        ForgottenRef{"BallCountersPop", [](engine::Scene& s) { The<BallCounter>(s).pop = nullptr; }, "object \"Canvas/HUD/BallCounter\": BallCounter.pop is required but empty"},
        ForgottenRef{"TapWindowsBar", [](engine::Scene& s) { The<FinalHitCountdown>(s).fill = nullptr; }, "object \"Canvas/FinalBossPanel\": FinalHitCountdown.fill is required but empty"},
        // The chasers sleep in their level groups: asleep is no excuse.
        ForgottenRef{"SleepingChasersSight", [](engine::Scene& s) { The<AiFieldOfView>(s).detectionCollider = nullptr; },
                     "object \"AiData/Level1/Chaser_1_1\": AiFieldOfView.detectionCollider is required but empty"}),
    [](const testing::TestParamInfo<ForgottenRef>& info) { return std::string(info.param.name); });

// The counterpart of the cases above: on the untouched build the check has to stay silent, or it
// would be refusing a level that is wired as intended.
TEST(LevelRequiredRefs, TheLevelAsBuiltLeavesNoneEmptyAndTheContentCheckSaysSo) {
  engine::MemoryPreferenceStore prefs;
  engine::Runtime runtime;
  runtime.UsePreferences(&prefs);
  const engine::Runtime::CurrentScope current = runtime.MakeCurrent();
  for (int level = 1; level <= 3; ++level) {
    // Set before the load, because the saved number decides which level starts. Trying all three
    // also covers references that differ from level to level.
    prefs.SetInt("LevelNumber", level);
    content::RegisterScenes(runtime.scenes);
    ASSERT_TRUE(runtime.scenes.LoadSceneNow(0)) << "level " << level;
    const engine::Result<> checked = engine::CheckRequiredRefs(runtime.ActiveScene());
    // The message is streamed only when the expectation fails, so GetError is not reached on a
    // result that holds no error.
    EXPECT_FALSE(checked.HasError()) << checked.GetError().message;
    const engine::Result<> validated = content::ValidateLevelJson();
    EXPECT_FALSE(validated.HasError()) << validated.GetError().message;
  }
}

}  // namespace
