/*
 * Builds the runner's state machine: parameters first, then a state for each clip, then the
 * transitions that link them by name. Transition order is priority, so a trigger raised while
 * "Idle" is true still gets its move, and standing takes over only when no trigger matches.
 */
#include "content/anim/RunnerAnimation.h"

#include "content/anim/RunnerClips.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> MakeRunnerController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool("Idle", true);
  for (const char* trigger : {"DodgeRight", "DodgeLeft", "Run", "Jump", "Shoot"}) c->AddTrigger(trigger);

  c->AddState(kRunnerIdleState, MakeRunnerIdleClip());
  c->AddState(kRunnerRunState, MakeRunnerRunClip());
  c->AddState(kRunnerDodgeRightState, MakeRunnerDodgeClip(+1));
  c->AddState(kRunnerDodgeLeftState, MakeRunnerDodgeClip(-1));
  c->AddState(kRunnerJumpState, MakeRunnerJumpClip());
  c->AddState(kRunnerShotState, MakeRunnerShotClip());

  // First match wins: the shot over everything, then the moves, then standing and running.
  c->AddTransition("Any", kRunnerShotState, kRunnerFadeSeconds).conditions = {engine::AnimatorCondition::Trigger("Shoot")};
  const std::pair<const char*, const char*> moves[] = {{"DodgeRight", kRunnerDodgeRightState},
                                                       {"DodgeLeft", kRunnerDodgeLeftState},
                                                       {"Jump", kRunnerJumpState}};
  for (const auto& [trigger, state] : moves) {
    c->AddTransition("Any", state, kRunnerFadeSeconds).conditions = {engine::AnimatorCondition::Trigger(trigger)};
  }
  c->AddTransition("Any", kRunnerIdleState, kRunnerIdleFadeSeconds).conditions = {
      engine::AnimatorCondition::BoolEquals("Idle", true)};
  // Leaves from standing only, so "Idle" turning false does not cut a dodge, jump or shot short.
  c->AddTransition(kRunnerIdleState, kRunnerRunState, kRunnerIdleFadeSeconds).conditions = {
      engine::AnimatorCondition::BoolEquals("Idle", false)};
  // While "Idle" is false this is the way out of the shot to the run, since the shot has no timed
  // return below.
  c->AddTransition("Any", kRunnerRunState, kRunnerFadeSeconds).conditions = {engine::AnimatorCondition::Trigger("Run")};
  // The moves flow back into the run, the fade ending as their clips do.
  const std::pair<const char*, float> returns[] = {{kRunnerDodgeRightState, kRunnerDodgeSeconds},
                                                   {kRunnerDodgeLeftState, kRunnerDodgeSeconds},
                                                   {kRunnerJumpState, kRunnerJumpSeconds}};
  for (const auto& [state, seconds] : returns) {
    engine::AnimatorTransition& back = c->AddTransition(state, kRunnerRunState, kRunnerFadeSeconds);
    back.hasExitTime = true;
    // Exit time is a fraction of the clip: a 0.6 s dodge leaves at 0.833, which is 0.5 s, and the
    // 1 s jump at 0.9, so the 0.1 s fade fills the rest.
    back.exitTime = 1.0f - kRunnerFadeSeconds / seconds;
  }
  return c;
}

}  // namespace content
