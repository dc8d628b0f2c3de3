/*
 * Collects per-frame timings in three lists and turns them into percentiles only when asked. Each
 * summary sorts its own copy, so the lists keep their recorded order and frames can be added after
 * a report.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

void FrameStats::AddFrame(double simulationMs, double renderMs) {
  simulation_.push_back(simulationMs);
  // An undrawn frame adds no sample here, so its zero does not pull the render percentiles down;
  // it still counts in the other two lists.
  if (renderMs > 0.0) render_.push_back(renderMs);
  frame_.push_back(simulationMs + renderMs);
}

FrameStats::Summary FrameStats::Simulation() const { return Summarise(simulation_); }
FrameStats::Summary FrameStats::Render() const { return Summarise(render_); }
FrameStats::Summary FrameStats::Frame() const { return Summarise(frame_); }

FrameStats::Summary FrameStats::Summarise(std::vector<double> samples) {
  // With no samples the figures are all zero; the rank and back() below need at least one.
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  // Nearest rank: the smallest sample at or above the fraction of all samples.
  const auto rank = [&](double fraction) {
    // With 10 samples p50 gives ceil(5.0) = 5, the fifth smallest, and p99 gives ceil(9.9) = 10,
    // the largest.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(index, 1, samples.size()) - 1];
  };
  return Summary{rank(0.50), rank(0.99), samples.back()};
}

std::vector<std::string> FrameStats::Report(double peakResidentMiB) const {
  const auto line = [](const char* what, Summary s) {
    char text[128];
    std::snprintf(text, sizeof text, "stats: %s ms p50 %.3f p99 %.3f max %.3f", what, s.p50, s.p99, s.max);
    return std::string(text);
  };
  char frames[64];
  std::snprintf(frames, sizeof frames, "stats: frames %zu (drawn %zu)", simulation_.size(), render_.size());
  char memory[64];
  std::snprintf(memory, sizeof memory, "stats: peak resident memory %.1f MiB", peakResidentMiB);
  return {frames, line("simulation", Simulation()), line("render", Render()), line("frame", Frame()), memory};
}

double FrameStats::PeakResidentMiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace app
