#pragma once
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/services/SdkSubstitute.h"
#include "game/services/SurvivingInstance.h"

/// Starts the social SDK once per run and sends its app-activation event whenever the app comes
/// back to the foreground; a resume before the SDK is ready sends its activation once the SDK
/// reports itself initialised. Lives on an object that survives scene reloads; the copy each
/// reloaded scene brings removes itself. The SDK is a local stand-in that logs its calls to
/// "social.log" in the data folder and is ready a few frames after its initialise call.
class FacebookTracker final : public engine::Component {
 public:
  /// Frames between the stand-in's initialise call and its report of being initialised.
  static constexpr long kFramesToInitialise = 3;

  // Authored
  /// Folder of the SDK's log; empty: the run's SdkDataFolder (and when that is empty too,
  /// nothing is written).
  std::filesystem::path dataFolder;

  /// This tracker has asked the social SDK to initialise.
  bool initCalled = false;

  /// The live tracker of the current scene, or null.
  static FacebookTracker* Instance();

  /// The social stand-in this tracker drives.
  const SdkSubstitute& Social() const { return social_; }

  engine::Routine ActivateEvent();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override { activationPending_ = false; }  // its routine stops with it

 private:
  template <class T> friend T* services_detail::FindSurvivingInstance(const engine::Scene&);
  template <class T> friend bool services_detail::ClaimSurvivingInstance(T&);

  void InitialiseOnce();
  bool SdkReady() const;

  bool survivingInstance_ = false;
  bool activationPending_ = false;
  SdkSubstitute social_{"social", kFramesToInitialise};
};
