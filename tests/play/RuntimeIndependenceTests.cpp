// Two games in one process: each runtime owns its generator, preferences, events and services, so
// games stepped in turns play exactly as each would alone, and checking a content file while a
// game runs leaves the game untouched.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "app/TouchScript.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameDriver.h"
#include "engine/core/Runtime.h"
#include "game/core/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Dismisses the level-1 tutorial, draws a route, and plays two seconds of the run.
constexpr const char* kRouteScript = R"({"steps": [
  {"wait": 0.5}, {"tap": []}, {"wait": 0.3},
  {"draw": ["runner", [3, 12], [-2, 24], "touchdown"], "seconds": 1.5},
  {"waitFor": "RunStart", "timeout": 10}, {"wait": 2}
]})";

/// One headless game of the real level scene in a runtime of its own, played by a touch script.
class ScriptedGame {
 public:
  ScriptedGame(std::uint64_t seed, int level) {
    const engine::Runtime::CurrentScope current = runtime_.MakeCurrent();
    runtime_.random.Seed(seed);
    runtime_.Preferences().SetInt("LevelNumber", level);
    runtime_.events.AddListener([this](std::string_view name, const nlohmann::json& fields) {
      log.push_back(std::to_string(runtime_.clock.FrameCount()) + " " + std::string(name) + " " + fields.dump());
    });
    content::RegisterScenes(runtime_.scenes);
    runtime_.scenes.LoadSceneNow(0);

    app::ScriptWorld world;
    world.project = [this](engine::Vec3 point) -> std::optional<engine::Vec2> {
      const engine::Camera* camera = engine::Camera::Main(runtime_.ActiveScene());
      if (!camera) return std::nullopt;
      return engine::Vec2(camera->WorldToScreenPoint(point));
    };
    world.findTarget = [this](std::string_view target) { return content::FindScriptTarget(runtime_.ActiveScene(), target); };
    world.screenSize = [this] {
      return engine::Vec2(static_cast<float>(runtime_.screen.width), static_cast<float>(runtime_.screen.height));
    };
    world.fieldSurfaceY = content::FieldSurfaceY();
    auto script = app::ParseTouchScript(kRouteScript, "route.json");
    player_ = std::make_unique<app::ScriptPlayer>(std::move(script).Value(), std::move(world), runtime_.events);
  }

  /// Plays one frame; false once the script has ended (or failed, which the test reports).
  bool Step() {
    if (finished_) return false;
    auto next = player_->NextFrame(runtime_.clock.Realtime() + kFrame);
    if (auto* failed = std::get_if<app::ScriptFailed>(&next)) ADD_FAILURE() << failed->message;
    if (!std::holds_alternative<std::vector<engine::Touch>>(next)) {
      finished_ = true;
      return false;
    }
    driver_.StepFrame(kFrame, std::get<std::vector<engine::Touch>>(std::move(next)));
    return true;
  }
  void PlayToEnd() {
    while (Step()) {}
  }

  engine::Runtime& runtime() { return runtime_; }
  std::vector<std::string> log;

 private:
  engine::Runtime runtime_;
  engine::FrameDriver driver_{runtime_};
  std::unique_ptr<app::ScriptPlayer> player_;
  bool finished_ = false;
};

std::vector<std::string> PlayedAlone(std::uint64_t seed, int level) {
  ScriptedGame game(seed, level);
  game.PlayToEnd();
  return game.log;
}

TEST(TwoRuntimes, GamesSteppedInTurnsPlayAsEachWouldAlone) {
  const std::vector<std::string> aloneA = PlayedAlone(3, 1);
  const std::vector<std::string> aloneB = PlayedAlone(99, 2);
  ASSERT_NE(aloneA, aloneB);

  ScriptedGame a(3, 1);
  ScriptedGame b(99, 2);
  for (bool going = true; going;) {
    const bool stepA = a.Step();
    const bool stepB = b.Step();
    going = stepA || stepB;
  }
  EXPECT_EQ(a.log, aloneA);
  EXPECT_EQ(b.log, aloneB);
  EXPECT_EQ(a.runtime().Preferences().GetInt("LevelNumber"), 1);
  EXPECT_EQ(b.runtime().Preferences().GetInt("LevelNumber"), 2);
  bool ran = false;
  for (const std::string& line : a.log) ran = ran || line.find(" RunStart ") != std::string::npos;
  EXPECT_TRUE(ran) << "the route should have been accepted and run";
}

TEST(TwoRuntimes, CheckingAContentFileWhileAGameRunsDisturbsNothing) {
  const std::vector<std::string> alone = PlayedAlone(5, 1);

  ScriptedGame game(5, 1);
  for (int i = 0; i < 90; ++i) game.Step();
  const engine::Runtime::CurrentScope current = game.runtime().MakeCurrent();
  LevelManager* manager = LevelManager::Existing();
  ASSERT_NE(manager, nullptr);

  EXPECT_FALSE(content::ValidateLevelJson().HasError());
  EXPECT_TRUE(content::UseLevelJson(R"({"layers": {}})", "broken.json").HasError());

  EXPECT_EQ(LevelManager::Existing(), manager) << "the check's own level manager must not replace the game's";
  EXPECT_EQ(&engine::Runtime::Current(), &game.runtime());
  game.PlayToEnd();
  EXPECT_EQ(game.log, alone);
}

}  // namespace
