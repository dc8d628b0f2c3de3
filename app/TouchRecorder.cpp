#include "app/TouchRecorder.h"

#include <algorithm>

#include "app/TouchScript.h"

namespace app {
namespace {

const char* PhaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Stationary: return "stationary";
    case engine::TouchPhase::Ended: return "ended";
    case engine::TouchPhase::Cancelled: return "cancelled";
  }
  return "cancelled";
}

}  // namespace

TouchRecorder::TouchRecorder(double frameSeconds) : frameSeconds_(frameSeconds) {}

void TouchRecorder::AddFrame(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& touch : touches) {
    if (touch.fingerId != 0) continue;
    AddWaits(steps_);
    untouchedFrames_ = 0;
    // Floats widen to doubles exactly and print in full, so the replay reads the same floats. A
    // device never reports a touch beyond the script's range; were one to, the recording would
    // still replay.
    const engine::Vec2 at = ClampToScriptRange(touch.position);
    steps_.push_back({{"touch", {{"phase", PhaseName(touch.phase)},
                                 {"x", static_cast<double>(at.x)},
                                 {"y", static_cast<double>(at.y)}}}});
    return;
  }
  ++untouchedFrames_;
}

nlohmann::json TouchRecorder::WaitStep(int frames) const {
  // A wait ends on the first frame that reaches its length, and hands that frame to the next
  // step: half a frame past the last untouched one is robust to the rounding of summed times.
  return {{"wait", (static_cast<double>(frames) + 0.5) * frameSeconds_}};
}

void TouchRecorder::AddWaits(std::vector<nlohmann::json>& steps) const {
  // A wait holds at most a day: longer idle stretches are written as several.
  const int longest = static_cast<int>(kLongestScriptSeconds / frameSeconds_) - 1;
  for (int frames = untouchedFrames_; frames > 0; frames -= longest) steps.push_back(WaitStep(std::min(frames, longest)));
}

std::string TouchRecorder::ScriptText() const {
  std::vector<nlohmann::json> steps = steps_;
  AddWaits(steps);
  std::string text = "{\"steps\": [";
  for (std::size_t i = 0; i < steps.size(); ++i) text.append(i == 0 ? "\n  " : ",\n  ").append(steps[i].dump());
  text += "\n]}\n";
  return text;
}

}  // namespace app
