#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"

namespace content {

/// The level tuning file compiled into the executable.
std::string_view EmbeddedLevelJson();

/// Replaces the compiled-in tuning with `text` (read from `fileName`, which names the file in
/// messages). Returns an error line when the text is not a valid tuning file; the old tuning then
/// stays in use.
std::optional<std::string> UseLevelJson(std::string text, std::string fileName);

/// Checks the tuning in use (compiled-in or replaced); an error line names the file and the key.
std::optional<std::string> ValidateLevelJson();

/// Registers the game's scenes with the scene manager (the level scene is build index 0).
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
