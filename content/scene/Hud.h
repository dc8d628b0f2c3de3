#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace content {

/// The canvas objects the level's services drive.
struct HudObjects {
  engine::GameObject* canvas = nullptr;  // carries the UIManager and the UIResultVFX
  engine::GameObject* pathTutorial = nullptr;
  engine::GameObject* actionTutorial = nullptr;
  engine::CanvasGroup* flash = nullptr;  // the hit's white flash over the whole screen, clear at rest
};

/// Builds the screen interface for `level`: the HUD (level label, ball counter), the path error
/// message (transparent), the win panel with its reward (multiplier and coins), the lose panel, the final-hit panel (FinalBossUI, its tap
/// prompt and the countdown bar of the tap window), the two tutorial overlays and the hit's
/// flash, with the UIManager wired to them.
HudObjects BuildHud(engine::Scene& scene, const Tuning& ui, int level);

}  // namespace content
