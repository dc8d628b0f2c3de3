#include "engine/math/FloatCurve.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

FloatCurve::FloatCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

FloatCurve FloatCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return FloatCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

FloatCurve FloatCurve::Constant(float t0, float t1, float value) {
  return FloatCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

float FloatCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written so that a NaN time reads the first key instead of running off the array.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  // The first key strictly after `time`; its left neighbour is at or before it, so the gap is
  // never zero even where two keys share a time.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *std::prev(right);
  const float gap = k1.time - k0.time;
  const float s = (time - k0.time) / gap;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * gap * k0.outTangent + h01 * k1.value + h11 * gap * k1.inTangent;
}

void FloatCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

void FloatCurve::MoveKey(std::size_t index, Keyframe key) {
  if (index >= keys_.size()) return;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  AddKey(key);
}

std::size_t FloatCurve::AddKey(Keyframe key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  // insert() may reallocate: take begin() only after it.
  const auto inserted = keys_.insert(at, key);
  return static_cast<std::size_t>(inserted - keys_.begin());
}

}  // namespace engine
