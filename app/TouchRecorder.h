#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Touch.h"

namespace app {

/// Writes down the touches of finger 0 frame by frame as a touch script that plays them back
/// frame for frame: one raw `touch` step for each frame the finger shows in, and one `wait` for
/// each run of frames it does not. Replayed headless with the same --seed, the game gets the same
/// touches on the same frames, so it emits the same events.
class TouchRecorder {
 public:
  /// `frameSeconds` is the real length of a replayed frame (headless frames are 1/60 s): waits
  /// are counted in frames of it, whatever the recorded frames lasted.
  explicit TouchRecorder(double frameSeconds);

  /// Notes the touches one frame handed the game (other fingers than 0 are left out). Call once
  /// per frame, in order.
  void AddFrame(const std::vector<engine::Touch>& touches);

  /// The recording so far as the text of a touch script, one step a line; frames without a
  /// touch after the last touch end it as a wait, so the replay runs as many frames.
  std::string ScriptText() const;

 private:
  // A wait that lets `frames` frames pass untouched before the next step's frame.
  nlohmann::json WaitStep(int frames) const;
  // Appends the waits for the untouched frames since the last touch.
  void AddWaits(std::vector<nlohmann::json>& steps) const;

  double frameSeconds_;
  std::vector<nlohmann::json> steps_;
  int untouchedFrames_ = 0;  // since the last touch step
};

}  // namespace app
