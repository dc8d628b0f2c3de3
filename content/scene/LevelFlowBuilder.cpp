/*
 * Fills the level manager and the phase switcher with pointers to parts that other builders have
 * made. Each function creates one named object, adds its components and copies the rigs' fields
 * across unchecked, so a null in a rig is passed on as it is. The field, HUD, route, runner and
 * cameras must therefore exist before these calls.
 */
#include "content/scene/LevelFlowBuilder.h"

#include "content/scene/BallTemplate.h"
#include "game/arena/BallSpawner.h"
#include "game/core/LevelManager.h"
#include "game/core/PhaseSwitcher.h"
#include "game/path/PathInput.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerForward.h"
#include "game/player/TrailInput.h"

namespace content {

LevelManager& BuildLevelManager(engine::Scene& scene, const Tuning& balls, float surfaceY, const FieldObjects& field,
                                const HudObjects& hud) {
  engine::GameObject* levelObject = scene.CreateObject("LevelManager");
  auto* manager = levelObject->AddComponent<LevelManager>();
  // The turf height goes into the ball template here, so it must be known before this call.
  levelObject->AddComponent<BallSpawner>()->ballPrefab = MakeBallTemplate(balls, surfaceY);
  manager->playgroundPrefab = field.playground;
  manager->WinCondition = field.winTrigger;
  manager->PathTutorial = hud.pathTutorial;
  manager->ActionTutorial = hud.actionTutorial;
  return *manager;
}

PhaseSwitcher& BuildPhaseSwitcher(engine::Scene& scene, const RouteRig& route, const RunnerRig& runner,
                                  const CameraRig& cameras) {
  auto* phases = scene.CreateObject("PhaseSwitcher")->AddComponent<PhaseSwitcher>();
  // BuildRoute hands this input over disabled, so it stays idle until something enables it.
  phases->PlayerPathInput = route.input;
  phases->TrailInput = runner.swipes;
  phases->playerForward = runner.forward;
  phases->playerAnimator = runner.animator;
  phases->PathCamera = cameras.path;
  phases->ActionCamera = cameras.action;
  phases->EventCamera = cameras.event;
  phases->WinCamera = cameras.win;
  phases->shootCamera = cameras.shot;
  phases->postLevelCamera = cameras.postLevel;
  return *phases;
}

}  // namespace content
