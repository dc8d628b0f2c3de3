#include "app/AutoRenderScale.h"

#include <algorithm>
#include <cmath>

namespace app {

AutoRenderScale::AutoRenderScale(AutoRenderScaleSettings settings) : settings_(settings) {
  settings_.step = std::max(settings_.step, 0.01f);
  settings_.judgedFrames = std::max(settings_.judgedFrames, 1);
  settings_.roomFrames = std::max(settings_.roomFrames, 1);
  settings_.probeFrames = std::max(settings_.probeFrames, 1);
  settings_.longestWait = std::max(settings_.longestWait, 1);
  bottomLevel_ = std::max(0, static_cast<int>(std::lround((settings_.highest - settings_.lowest) / settings_.step)));
  judged_.reserve(static_cast<std::size_t>(settings_.judgedFrames));
  sorted_.reserve(judged_.capacity());
  seen_.resize(static_cast<std::size_t>(bottomLevel_) + 1);
}

float AutoRenderScale::ScaleAt(int level) const {
  return std::max(settings_.lowest, settings_.highest - static_cast<float>(level) * settings_.step);
}

bool AutoRenderScale::Fresh(int level) const {
  const Seen& seen = seen_[static_cast<std::size_t>(level)];
  return seen.frame >= 0 && frame_ - seen.frame <= settings_.memoryFrames;
}

void AutoRenderScale::ChangeTo(int level, bool onTrial) {
  level_ = std::clamp(level, 0, bottomLevel_);
  lowestUsed_ = std::max(lowestUsed_, level_);
  ++changes_;
  settle_ = settings_.settleFrames;
  judged_.clear();
  judgedNext_ = 0;
  roomRun_ = calmRun_ = 0;
  raiseOnTrial_ = onTrial;
  framesSinceRaise_ = 0;
  cameFrom_ = -1;
}

float AutoRenderScale::AddFrame(double frameMs) {
  ++frame_;
  // A step up that holds long enough forgets the step ups that failed before it.
  if (raiseOnTrial_ && ++framesSinceRaise_ >= 2 * settings_.roomFrames) {
    raiseOnTrial_ = false;
    wait_ = 1;
  }
  if (settle_ > 0) {
    --settle_;
    return Scale();
  }
  if (const std::optional<double> median = Judge(frameMs)) {
    if (BackToFaster(*median) || StepDown(*median)) return Scale();
  }
  StepUp(frameMs);
  return Scale();
}

std::optional<double> AutoRenderScale::Judge(double frameMs) {
  const auto size = static_cast<std::size_t>(settings_.judgedFrames);
  if (judged_.size() < size) {
    judged_.push_back(frameMs);
  } else {
    judged_[judgedNext_] = frameMs;
  }
  judgedNext_ = (judgedNext_ + 1) % size;
  if (judged_.size() < size) return std::nullopt;
  sorted_.assign(judged_.begin(), judged_.end());  // reserved: no allocation in a steady frame
  std::nth_element(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(size / 2), sorted_.end());
  const double median = sorted_[size / 2];
  seen_[static_cast<std::size_t>(level_)] = Seen{median, frame_};
  return median;
}

bool AutoRenderScale::BackToFaster(double medianMs) {
  // Judged once, right after a step down: if the scale it came from was clearly faster, coming
  // down did not pay. (Later on the load may have changed, and the two are not comparable.)
  const int from = cameFrom_;
  cameFrom_ = -1;
  if (from < 0 || !Fresh(from) || seen_[static_cast<std::size_t>(from)].medianMs > settings_.fasterShare * medianMs) {
    return false;
  }
  ChangeTo(from, false);
  return true;
}

bool AutoRenderScale::StepDown(double medianMs) {
  if (medianMs <= settings_.budgetMs || level_ == bottomLevel_) return false;
  // Far over the budget it goes down several steps at once: the pixel work shrinks with the
  // square of the scale, so this is where the budget would be met if all of it were pixels.
  const double scale = Scale();
  const double fits = scale * std::sqrt(settings_.budgetMs / medianMs);
  const int steps = std::max(1, static_cast<int>(std::ceil((scale - fits) / settings_.step - 1e-6)));
  int target = std::min(level_ + steps, bottomLevel_);
  // Not as far as a scale seen lately to be no faster than this one.
  for (int level = level_ + 1; level <= target; ++level) {
    if (Fresh(level) && seen_[static_cast<std::size_t>(level)].medianMs >= medianMs) {
      target = level - 1;
      break;
    }
  }
  if (target == level_) return false;
  if (raiseOnTrial_) wait_ = std::min(wait_ * 2, settings_.longestWait);  // that step up was too much
  const int from = level_;
  ChangeTo(target, false);
  cameFrom_ = from;
  return true;
}

void AutoRenderScale::StepUp(double frameMs) {
  if (level_ == 0) return;
  const int up = level_ - 1;
  // One step larger: the median seen there lately, or else this frame's pixel work scaled up.
  const double larger = ScaleAt(up) / Scale();
  const double expectedMs = Fresh(up) ? seen_[static_cast<std::size_t>(up)].medianMs : frameMs * larger * larger;
  roomRun_ = expectedMs <= settings_.roomShare * settings_.budgetMs ? roomRun_ + 1 : 0;
  calmRun_ = frameMs <= settings_.budgetMs ? calmRun_ + 1 : 0;
  if (roomRun_ >= settings_.roomFrames * wait_ || calmRun_ >= settings_.probeFrames * wait_) ChangeTo(up, true);
}

}  // namespace app
