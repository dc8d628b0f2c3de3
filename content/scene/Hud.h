#pragma once
#include "content/Tuning.h"
#include "engine/core/Scene.h"

namespace content {

/// The canvas objects the level's services drive.
struct HudObjects {
  engine::GameObject* canvas = nullptr;  // carries the UIManager and the UIResultVFX
  engine::GameObject* pathTutorial = nullptr;
  engine::GameObject* actionTutorial = nullptr;
};

/// Builds the screen interface for `level`: the HUD, the path error message (transparent), the
/// win panel with its coin display, the lose panel, the final-hit panel (FinalBossUI, its tap
/// prompt and the countdown bar of the tap window) and the two tutorial overlays, with the
/// UIManager wired to them.
HudObjects BuildHud(engine::Scene& scene, const Tuning& ui, int level);

}  // namespace content
