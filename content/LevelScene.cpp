#include "content/LevelScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace content {

namespace {

struct Tuning {
  nlohmann::json json;
  std::string fileName = "content/level.json";
};

Tuning& CurrentTuning() {
  static Tuning tuning{nlohmann::json::parse(EmbeddedLevelJson(), nullptr, false)};
  return tuning;
}

std::optional<std::string> Validate(const nlohmann::json& json, const std::string& fileName) {
  if (json.is_discarded() || !json.is_object()) return fileName + ": not a JSON object";
  if (!json.contains("layers") || !json["layers"].is_object()) return fileName + ": key \"layers\" is missing or not an object";
  for (const auto& [name, number] : json["layers"].items()) {
    if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() >= engine::Scene::kLayerCount) {
      return fileName + ": key \"layers." + name + "\" must be a layer number from 0 to 31";
    }
  }
  return std::nullopt;
}

void BuildLevelScene(engine::Scene& scene) {
  const Tuning& tuning = CurrentTuning();
  if (auto error = Validate(tuning.json, tuning.fileName)) {
    engine::Log::Error(*error);
    return;
  }
  for (const auto& [name, number] : tuning.json["layers"].items()) scene.SetLayerName(number.get<int>(), name);
}

}  // namespace

std::optional<std::string> UseLevelJson(std::string text, std::string fileName) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (auto error = Validate(json, fileName)) return error;
  CurrentTuning() = Tuning{std::move(json), std::move(fileName)};
  return std::nullopt;
}

std::optional<std::string> ValidateLevelJson() {
  const Tuning& tuning = CurrentTuning();
  return Validate(tuning.json, tuning.fileName);
}

void RegisterScenes(engine::SceneManager& scenes) { scenes.Register(0, "Level", BuildLevelScene); }

}  // namespace content
