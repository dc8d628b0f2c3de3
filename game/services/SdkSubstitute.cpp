#include "game/services/SdkSubstitute.h"

#include "engine/platform/GameEvents.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageText.h"
#include "game/services/SdkLogFile.h"

SdkSubstitute::SdkSubstitute(std::string sdk, long framesToInitialise)
    : sdk_(std::move(sdk)), framesToInitialise_(framesToInitialise) {}

void SdkSubstitute::Initialise(long frame) {
  // A repeated call is recorded again but keeps the first ready frame: frame 10 with 3 to wait
  // gives 13.
  if (initialisedAt_ < 0) initialisedAt_ = frame + framesToInitialise_;
  Record("initialise", "initialise");
}

bool SdkSubstitute::IsInitialized(long frame) const { return initialisedAt_ >= 0 && frame >= initialisedAt_; }

void SdkSubstitute::ActivateApp() { Record("activate", "activate-app"); }

void SdkSubstitute::Record(std::string_view call, std::string_view line) {
  engine::GameEvents::Emit("Sdk", {{"sdk", sdk_}, {"call", call}});
  if (folder_.empty()) {
    if (!toldNoFolder_) engine::Log::Info(sdk_ + " stand-in: no data folder, its calls are not written");
    toldNoFolder_ = true;
    return;
  }
  if (const engine::Result<> written = AppendSdkLogLine(folder_, sdk_ + ".log", line); written.HasError()) {
    engine::Log::Warning(sdk_ + " stand-in: cannot write " + engine::QuoteForMessage((folder_ / (sdk_ + ".log")).string()) +
                         ": it " + written.GetError().message);
  }
}
