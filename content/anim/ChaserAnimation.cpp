#include "content/anim/ChaserAnimation.h"

#include "content/anim/ChaserClips.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> MakeChaserController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddBool("CanSeePlayer", false);
  c->AddTrigger("Jump");
  c->AddTrigger("Tackle");
  c->AddFloat("IdleCycleOffset", 0.0f);

  const int idle = c->AddState(kChaserIdleState, MakeChaserIdleClip());
  c->states[static_cast<std::size_t>(idle)].cycleOffsetParameter = "IdleCycleOffset";
  c->AddState(kChaserReadyState, MakeChaserReadyClip());
  c->AddState(kChaserRunState, MakeChaserRunClip());
  c->AddState(kChaserJumpState, MakeChaserDiveClip());
  c->AddState(kChaserTackleState, MakeChaserTackleClip());

  // First match wins: the attacks from anywhere, then seeing and not seeing. The attacks are
  // not cut short by losing sight (the sight sphere shrinks in the middle of every attack): they
  // get up into the run, and the run gives way to the idle.
  c->AddTransition("Any", kChaserJumpState, kChaserAttackFadeSeconds).conditions = {
      engine::AnimatorCondition::Trigger("Jump")};
  c->AddTransition("Any", kChaserTackleState, kChaserAttackFadeSeconds).conditions = {
      engine::AnimatorCondition::Trigger("Tackle")};
  c->AddTransition(kChaserIdleState, kChaserReadyState, kChaserFadeSeconds).conditions = {
      engine::AnimatorCondition::BoolEquals("CanSeePlayer", true)};
  for (const char* seeing : {kChaserReadyState, kChaserRunState}) {
    c->AddTransition(seeing, kChaserIdleState, 2.0f * kChaserFadeSeconds).conditions = {
        engine::AnimatorCondition::BoolEquals("CanSeePlayer", false)};
  }
  const std::pair<const char*, float> intoRun[] = {{kChaserReadyState, kChaserReadySeconds},
                                                   {kChaserJumpState, kChaserDiveSeconds},
                                                   {kChaserTackleState, kChaserTackleSeconds}};
  for (const auto& [state, seconds] : intoRun) {
    engine::AnimatorTransition& run = c->AddTransition(state, kChaserRunState, kChaserFadeSeconds);
    run.hasExitTime = true;
    run.exitTime = 1.0f - kChaserFadeSeconds / seconds;
  }
  return c;
}

}  // namespace content
