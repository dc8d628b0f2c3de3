#include "game/services/GAInitializer.h"

#include "game/services/SdkDataFolder.h"

GAInitializer* GAInitializer::Instance() {
  return services_detail::FindSurvivingInstance<GAInitializer>(engine::Runtime::Current().ActiveScene());
}

void GAInitializer::Awake() { services_detail::ClaimSurvivingInstance(*this); }

void GAInitializer::Start() {
  // Started before the first frame rather than during the scene's build, so the start-up comes
  // after the scene's load in the game's event stream.
  if (!survivingInstance_) return;
  analytics_.SetFolder(dataFolder.empty() ? runtime().Service<SdkDataFolder>().path : dataFolder);
  analytics_.Initialise(Time().FrameCount());
}
