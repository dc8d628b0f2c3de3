#pragma once
#include <filesystem>

#include "engine/core/Component.h"
#include "game/services/SdkSubstitute.h"
#include "game/services/SurvivingInstance.h"

/// Starts the analytics SDK once per run. Lives on an object that survives scene reloads; the
/// copy each reloaded scene brings removes itself, so the SDK is initialised exactly once. The
/// SDK is a local stand-in that logs its calls to "analytics.log" in the data folder.
class GAInitializer final : public engine::Component {
 public:
  // Authored
  /// Folder of the SDK's log; empty: the run's SdkDataFolder (and when that is empty too,
  /// nothing is written).
  std::filesystem::path dataFolder;

  /// The live initializer of the current scene, or null.
  static GAInitializer* Instance();

  /// The analytics stand-in this initializer started.
  const SdkSubstitute& Analytics() const { return analytics_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  template <class T> friend T* services_detail::FindSurvivingInstance(const engine::Scene&);
  template <class T> friend bool services_detail::ClaimSurvivingInstance(T&);

  bool survivingInstance_ = false;
  SdkSubstitute analytics_{"analytics", 0};
};
