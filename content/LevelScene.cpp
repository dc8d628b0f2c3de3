#include "content/LevelScene.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/ScriptTargets.h"
#include "content/Tuning.h"
#include "content/UnreadKeys.h"
#include "content/audio/SoundBank.h"
#include "content/field/FieldBuilder.h"
#include "content/field/SightRings.h"
#include "content/scene/ActionFraming.h"
#include "content/scene/BossBuilder.h"
#include "content/scene/CameraRig.h"
#include "content/scene/ChaseRig.h"
#include "content/scene/Hud.h"
#include "content/scene/LayerPlan.h"
#include "content/scene/LevelFlowBuilder.h"
#include "content/scene/RouteBuilder.h"
#include "content/scene/RunnerBuilder.h"
#include "content/scene/SceneHelpers.h"
#include "content/stadium/StadiumBuilder.h"
#include "engine/core/RequiredRefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShallowJson.h"
#include "engine/render/LineRenderer.h"
#include "game/core/PhysicsLayer.h"
#include "game/finalhit/AiBoss.h"
#include "game/core/SaveData.h"
#include "game/path/TrailRenderer_Local.h"
#include "game/services/FacebookTracker.h"
#include "game/services/GAInitializer.h"
#include "game/services/TimeScaleReporter.h"

namespace content {

namespace {

// The tuning file a runtime's level scenes are built from: the built-in one unless --content
// gave another. Kept per runtime, so a content check in a scratch runtime changes nothing here.
struct TuningFile {
  nlohmann::json json = nlohmann::json::parse(EmbeddedLevelJson(), nullptr, false);
  std::string fileName = "content/level.json";
};

TuningFile& CurrentTuning() { return engine::Runtime::Current().Service<TuningFile>(); }

/// The level scene: field, runner, services, cameras and canvas, wired as the game expects.
void BuildLevel(engine::Scene& scene, const Tuning& tuning) {
  ApplyLayerNames(scene, tuning);
  ApplyLayerPlan(scene, tuning.Child("physics"));
  const int level = SaveData::Instance()->GetCurrentLevel();

  // Services that others reach during their own creation stand first.
  scene.CreateObject("GameEvents")->AddComponent<TimeScaleReporter>();
  // The SDK start-up: made with every load; the first pair survives and later copies remove themselves.
  scene.CreateObject("GAInitializer")->AddComponent<GAInitializer>();
  scene.CreateObject("FacebookTracker")->AddComponent<FacebookTracker>();
  scene.CreateObject("PhysicsLayer")->AddComponent<PhysicsLayer>();
  BuildAudioManager(scene, tuning.Child("sounds"));

  const Tuning path = tuning.Child("path");
  engine::GameObject* trailObject = scene.CreateObject("TrailRenderer");
  auto* line = trailObject->AddComponent<engine::LineRenderer>();
  line->width = path.Float("trailWidth", 0.01f, 5.0f);
  line->color = path.Color("trailColor");
  line->rounding = path.Float("trailRounding", 0.0f, 10.0f);
  trailObject->AddComponent<TrailRenderer_Local>();

  FieldObjects field = BuildField(scene, tuning.Child("field"), tuning.Child("tiles"));
  const RunnerRig runner = BuildRunner(scene, tuning.Child("runner"));
  BuildStadium(scene, tuning.Child("stadium"), *field.playground, *runner.mover);
  const BossRig boss = BuildBoss(scene, tuning.Child("boss"), tuning.Child("characters").Child("boss"),
                                     field.farTouchdown->transform().Position());
  BuildBallScaler(scene, tuning.Child("finalHit"), *runner.root);
  CameraRig cameras =
      BuildCameraRig(scene, tuning.Child("cameras"), *runner.mover, runner.pelvis->transform(), *boss.cameraTarget, FarZoneCentreZ(level));
  boss.boss->bossCamera = cameras.boss;
  ShakeCameraWithRunner(runner, *cameras.action, tuning.Child("runner"));
  // The chase: its framing takes the action camera with its shake, and the chasers stand on the turf.
  BuildActionFraming(scene, tuning.Child("chase").Child("camera"), *cameras.action, *runner.mover);
  const float surfaceY = tuning.Child("field").Float("surfaceHeight");
  const AiData& chase = BuildChaseRig(scene, tuning.Child("chase"), tuning.Child("characters").Child("chaser"),
                                     surfaceY, tuning.Child("field").Float("width"));
  BuildSightRings(scene, tuning.Child("field").Child("sightRings"), chase, surfaceY);
  HudObjects hud = BuildHud(scene, tuning.Child("ui"), level);
  BuildImpactFeedback(scene, tuning.Child("boss").Child("impact"), *boss.boss, *hud.flash,
                      {cameras.boss, cameras.postLevel});

  const RouteRig route = BuildRoute(scene, path, field, runner);
  BuildLevelManager(scene, tuning.Child("balls"), surfaceY, field, hud);
  BuildPhaseSwitcher(scene, route, runner, cameras);
}

engine::Result<> Validate(const nlohmann::json& json, const std::string& fileName, Tuning::KeyLog* asked = nullptr) {
  if (json.is_discarded() || !json.is_object()) return engine::Error{fileName + ": not a JSON object"};
  // Build the whole level once in a scratch runtime: every key the scene reads is checked.
  // The scratch runtime has its own services, events, preferences and random generator, so the
  // check disturbs nothing of a game that runs meanwhile; it reads the level the game would load.
  engine::Runtime* game = engine::Runtime::HasCurrent() ? &engine::Runtime::Current() : nullptr;
  engine::Result<> outcome;
  engine::Runtime scratch;
  if (game) {
    scratch.Preferences().SetInt("LevelNumber", game->Preferences().GetInt("LevelNumber", 1));
    // Warnings reach the game's log; the failure itself is the returned text, not a log line.
    scratch.logSink = [game](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) return;
      const engine::Runtime::CurrentScope outer = game->MakeCurrent();
      level == engine::LogLevel::Info ? engine::Log::Info(text) : engine::Log::Warning(text);
    };
  }
  scratch.scenes.Register(0, "Check", [&](engine::Scene& scene) {
    const Tuning tuning(json, fileName);
    try {
      BuildLevel(scene, tuning);
    } catch (const TuningError& failure) {
      outcome = engine::Error{failure.what()};
      throw;
    }
    // The game's scene manager would refuse the same scene; here the check's line is the answer,
    // and the scratch scene stops before anything in it wakes on the empty reference.
    outcome = engine::CheckRequiredRefs(scene);
    if (outcome.HasError()) throw std::runtime_error(outcome.GetError().message);
    // One build asks for every key the game reads: the per-level tables (chase.levels,
    // field.sightRings.levels) are read whole whatever level is saved, and nothing is read from
    // the file after the build but field.surfaceHeight, which the build reads too. So a key
    // nobody asked for is a typo or a dead value, and a typo would silently leave its default.
    if (asked) *asked = tuning.KeysAsked();
    if (std::string unread = UnreadKeysMessage(json, tuning.KeysAsked(), fileName); !unread.empty()) {
      outcome = engine::Error{std::move(unread)};
      throw std::runtime_error(outcome.GetError().message);
    }
  });
  scratch.scenes.LoadSceneNow(0);
  return outcome;
}

}  // namespace

// A TuningError here (a level the check did not build reads a bad value) goes to the scene
// manager, which logs it and leaves an empty scene rather than a half-built one.
void BuildLevelScene(engine::Scene& scene) {
  const TuningFile& file = CurrentTuning();
  BuildLevel(scene, Tuning(file.json, file.fileName));
}

engine::Result<> UseLevelJson(std::string text, std::string fileName) {
  auto parsed = engine::ParseShallowJson(text);
  if (parsed.HasError()) return engine::Error{fileName + ": " + parsed.GetError().message};
  nlohmann::json json = std::move(parsed).Value();
  if (auto checked = Validate(json, fileName); checked.HasError()) return checked;
  CurrentTuning() = TuningFile{std::move(json), std::move(fileName)};
  return {};
}

engine::Result<> ValidateLevelJson() {
  const TuningFile& tuning = CurrentTuning();
  return Validate(tuning.json, tuning.fileName);
}

engine::Result<Tuning::KeyLog> LevelJsonKeysAsked() {
  const TuningFile& tuning = CurrentTuning();
  Tuning::KeyLog asked;
  if (auto checked = Validate(tuning.json, tuning.fileName, &asked); checked.HasError()) return checked.GetError();
  return asked;
}

float FieldSurfaceY() {
  const TuningFile& file = CurrentTuning();
  try {
    return Tuning(file.json, file.fileName).Child("field").Float("surfaceHeight");
  } catch (const TuningError& error) {
    engine::Log::Error(error.what());
    return 0.0f;
  }
}

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.Register(0, "Level", engine::RefusingEmptyRequiredRefs(BuildLevelScene));
}

}  // namespace content
