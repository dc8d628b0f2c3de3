#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace app {

/// The run's frame-time figures for `--stats`: per-frame simulation, render and whole-frame
/// milliseconds, summarised at exit as p50, p99 and max, with the peak resident memory.
class FrameStats {
 public:
  /// Records one frame: milliseconds spent simulating it and drawing it (0 when not drawn).
  void AddFrame(double simulationMs, double renderMs);
  /// Frames recorded so far, drawn or not.
  std::size_t FrameCount() const { return simulation_.size(); }

  struct Summary {
    double p50 = 0.0, p99 = 0.0, max = 0.0;  // milliseconds
  };
  /// Over every frame (nearest-rank percentiles).
  Summary Simulation() const;
  /// Over the frames that were drawn.
  Summary Render() const;
  /// Simulation and drawing together, over every frame.
  Summary Frame() const;

  /// The report lines, e.g. "stats: render ms p50 3.100 p99 5.200 max 9.000".
  std::vector<std::string> Report(double peakResidentMiB) const;

  /// Peak resident memory of this process so far, MiB.
  static double PeakResidentMiB();

 private:
  static Summary Summarise(std::vector<double> samples);
  std::vector<double> simulation_;
  std::vector<double> render_;
  std::vector<double> frame_;
};

}  // namespace app
