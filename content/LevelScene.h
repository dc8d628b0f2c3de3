#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/SceneManager.h"
#include "content/Tuning.h"

namespace content {

/// The level tuning file compiled into the executable.
std::string_view EmbeddedLevelJson();

/// Replaces the current runtime's tuning (the compiled-in file until then) with `text`, read from
/// `fileName`, which names the file in messages. Fails with an error line when the text is not a
/// valid tuning file; the old tuning then stays in use.
engine::Result<> UseLevelJson(std::string text, std::string fileName);

/// Checks the current runtime's tuning; an error line names the file and the key.
engine::Result<> ValidateLevelJson();

/// Checks the current runtime's tuning as ValidateLevelJson does and gives every key the check
/// build asked for, with the kind, range and default each typed read gave (the units document).
engine::Result<Tuning::KeyLog> LevelJsonKeysAsked();

/// Builds the level scene into `scene` from the current runtime's tuning; what
/// `RegisterScenes` registers as build index 0. Throws TuningError for a value the file gets wrong.
void BuildLevelScene(engine::Scene& scene);

/// Registers the game's scenes with the scene manager (the level scene is build index 0).
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
