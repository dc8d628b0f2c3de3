#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/gl/RenderScale.h"

namespace app {

/// How the automatic render scale judges frames. Counts are frames handed to it.
struct AutoRenderScaleSettings {
  double budgetMs = 1000.0 / 60.0;          // a frame of a 60 Hz display
  float highest = engine::kMaxRenderScale;  // where it starts
  float lowest = engine::kMinRenderScale;
  float step = 0.1f;        // the scale's change in one step
  int judgedFrames = 9;     // a step down looks at the median of this many frames
  int settleFrames = 3;     // frames left unjudged after a change (a new target, cold caches)
  double roomShare = 0.85;  // a step up needs frames that, drawn one step larger, would stay
                            // under this share of the budget...
  int roomFrames = 90;      // ...this many frames in a row (1.5 s at 60 Hz)
  int probeFrames = 300;    // frames in the budget in a row before a step up is tried anyway
  int longestWait = 8;      // the wait for a step up grows at most to this many times its own
  int memoryFrames = 300;   // how long the median last judged at each scale is trusted
  double fasterShare = 0.75;  // a step down is taken back when the scale it left was seen at
                             // this share of the new median or less
};

/// The automatic render scale: lowers the 3D scene's scale in steps while frames run over their
/// budget and raises it back, slowly, while there is room, as phone games do on a screen their
/// GPU cannot fill in time. It reads no clock: the frame driver hands it each drawn frame's
/// milliseconds.
///
/// A step down is judged on the median of several frames, so a lone slow frame moves nothing;
/// far over the budget it goes down several steps at once, as far as the pixel work (the square
/// of the scale) says. A step up needs a long run of frames that would still fit one step larger
/// (by the median last seen there, or else by the pixel work), or a much longer calm in the
/// budget; a step up that has to be taken back soon doubles the wait for the next, so the scale
/// does not flicker between two steps. Scaling up costs a pass over the whole screen, so a lower
/// scale need not be faster: it remembers the median at each scale for a while, goes straight
/// back when the first judgement after a step down finds it clearly slower than where it came
/// from, and skips lower scales seen lately to be no faster.
class AutoRenderScale {
 public:
  explicit AutoRenderScale(AutoRenderScaleSettings settings = {});

  /// Takes the real milliseconds the frame just drawn took (simulation and drawing, finished)
  /// and returns the scale to draw the next one at.
  float AddFrame(double frameMs);
  /// The scale the next frame is drawn at, `lowest` .. `highest`.
  float Scale() const { return ScaleAt(level_); }
  /// The lowest scale it has used so far.
  float Lowest() const { return ScaleAt(lowestUsed_); }
  /// How many times the scale changed.
  int Changes() const { return changes_; }

 private:
  struct Seen {
    double medianMs = 0.0;
    long frame = -1;  // when it was judged; -1: never
  };
  float ScaleAt(int level) const;
  bool Fresh(int level) const;
  void ChangeTo(int level, bool onTrial);
  std::optional<double> Judge(double frameMs);
  bool StepDown(double medianMs);
  bool BackToFaster(double medianMs);
  void StepUp(double frameMs);

  AutoRenderScaleSettings settings_;
  int bottomLevel_ = 0;  // the level of `lowest`; level 0 is `highest`, each level one step down
  int level_ = 0;
  int lowestUsed_ = 0;
  int changes_ = 0;
  long frame_ = 0;
  int settle_ = 0;
  std::vector<double> judged_;  // the latest judgedFrames frames since the last change
  std::size_t judgedNext_ = 0;
  std::vector<double> sorted_;  // scratch for the median
  std::vector<Seen> seen_;      // the median last judged at each level
  int roomRun_ = 0;             // frames in a row with room one step up
  int calmRun_ = 0;             // frames in a row in the budget
  int wait_ = 1;                // roomFrames and probeFrames times this before a step up
  bool raiseOnTrial_ = false;   // a step up not yet held for 2 x roomFrames
  int cameFrom_ = -1;           // the level of a step down not yet judged
  int framesSinceRaise_ = 0;
};

}  // namespace app
