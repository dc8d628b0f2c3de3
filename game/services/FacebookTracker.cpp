#include "game/services/FacebookTracker.h"

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "game/services/SdkDataFolder.h"

FacebookTracker* FacebookTracker::Instance() {
  return services_detail::FindSurvivingInstance<FacebookTracker>(engine::Runtime::Current().ActiveScene());
}

void FacebookTracker::Awake() { services_detail::ClaimSurvivingInstance(*this); }

void FacebookTracker::Start() {
  // Started before the first frame rather than during the scene's build, so the start-up comes
  // after the scene's load in the game's event stream.
  if (!survivingInstance_) return;
  if (!SdkReady()) InitialiseOnce();
}

void FacebookTracker::OnApplicationPause(bool paused) {
  if (!survivingInstance_) return;  // a copy on its way out
  engine::Log::Info(std::string("OnApplicationPause = ") + (paused ? "True" : "False"));
  if (paused) return;
  if (SdkReady()) {
    social_.ActivateApp();
    return;
  }
  InitialiseOnce();
  // Several resumes before the SDK is ready still make one activation: the app is in front once.
  if (!activationPending_) StartRoutine(ActivateEvent());
}

engine::Routine FacebookTracker::ActivateEvent() {
  activationPending_ = true;
  co_await engine::WaitUntil{[this] { return SdkReady(); }};
  activationPending_ = false;
  engine::Log::Info("Facebook Activate Event Logged");
  social_.ActivateApp();
}

void FacebookTracker::InitialiseOnce() {
  if (initCalled) return;
  social_.SetFolder(dataFolder.empty() ? runtime().Service<SdkDataFolder>().path : dataFolder);
  social_.Initialise(Time().FrameCount());
  initCalled = true;
}

bool FacebookTracker::SdkReady() const { return social_.IsInitialized(Time().FrameCount()); }
