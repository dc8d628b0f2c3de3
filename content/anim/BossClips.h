#pragma once
#include <memory>

#include "content/anim/RunCycle.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace content {

// Timings of the boss's clips, seconds of clip time at playback rate 1.
inline constexpr float kBossIdleSeconds = 3.0f;
inline constexpr float kBossChargeSeconds = 0.85f;
/// The charge drives forward until here, then wraps his arms round the runner.
inline constexpr float kBossChargeWrapSeconds = 0.55f;
inline constexpr float kBossFadeSeconds = 0.2f;
/// From the charge's wrap back to standing.
inline constexpr float kBossRecoverFadeSeconds = 0.4f;

// The controller's state names.
inline constexpr const char* kBossIdleState = "Idle";
inline constexpr const char* kBossStrideState = "Stride";
inline constexpr const char* kBossChargeState = "Charge";

/// His stride while he lines up with the route: a heavy, low jog, arms held wide.
RunCycle BossStrideCycle();
/// His charge at the runner: long, driving steps, leaning hard into them.
RunCycle BossChargeCycle();

/// Standing his ground at the far end: knees soft, feet wide, fists out from his sides, chest
/// heaving; a loop.
std::shared_ptr<engine::AnimationClip> MakeBossIdleClip();
/// BossStrideCycle as a loop.
std::shared_ptr<engine::AnimationClip> MakeBossStrideClip();
/// Crouch, two driving steps, and the wrap-up at kBossChargeWrapSeconds, held to the end.
std::shared_ptr<engine::AnimationClip> MakeBossChargeClip();

/// The boss's controller: parameters "CanSeePlayer" (bool, false) and "Tackle" (trigger). He
/// stands, strides while "CanSeePlayer" is true, and charges from any state at "Tackle", coming
/// back to standing as the charge ends. The stride and the charge play at the rates that keep
/// their planted feet on the ground while the boss, `figureScale` times the clips' size, walks
/// and tackles at AiBoss's speeds.
std::shared_ptr<const engine::AnimatorController> MakeBossController(float figureScale);

}  // namespace content
