#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// A local stand-in for an outside SDK: each call becomes a line of "<sdk>.log" in the data
/// folder and a "Sdk" game event ({sdk, call}). It reports itself initialised
/// `framesToInitialise` frames after its initialise call, as a real SDK would some time later.
/// Without a folder nothing is written and one info line says so.
class SdkSubstitute {
 public:
  SdkSubstitute(std::string sdk, long framesToInitialise);

  /// Where the log goes; empty: nowhere.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& Folder() const { return folder_; }

  /// The initialise call, made in frame `frame`.
  void Initialise(long frame);
  /// Initialised by frame `frame`: `framesToInitialise` frames after the initialise call.
  bool IsInitialized(long frame) const;
  /// The app-activation event.
  void ActivateApp();

 private:
  void Record(std::string_view call, std::string_view line);

  std::string sdk_;
  long framesToInitialise_ = 0;
  long initialisedAt_ = -1;  // frame; -1 until the initialise call
  std::filesystem::path folder_;
  bool toldNoFolder_ = false;
};
