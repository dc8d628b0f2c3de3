#pragma once
#include <cstddef>
#include <vector>

namespace engine {

/// One point of a FloatCurve. Tangents are slopes in value units per time unit.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

/// A designer curve: cubic Hermite segments through keyframes kept sorted by time. Used for
/// tuning figures that vary with a 0..1 progress or with seconds.
class FloatCurve {
 public:
  FloatCurve() = default;
  /// Takes the keys in any order; they are sorted by time (equal times keep their order).
  explicit FloatCurve(std::vector<Keyframe> keys);

  /// A straight line through (t0, v0) and (t1, v1), held flat outside [t0, t1].
  static FloatCurve Linear(float t0, float v0, float t1, float v1);
  /// `value` from t0 to t1 (and, clamped, everywhere else).
  static FloatCurve Constant(float t0, float t1, float value);

  /// Value at `time`: Hermite between the neighbouring keys (left key's out tangent, right key's
  /// in tangent), the first or last key's value outside the keys, 0 for an empty curve.
  float Evaluate(float time) const;

  /// The keys sorted by time; valid until the curve is next changed.
  const std::vector<Keyframe>& Keys() const { return keys_; }
  /// Replaces all keys (any order; they are sorted).
  void SetKeys(std::vector<Keyframe> keys);
  /// Rewrites the key at `index` (it may move to keep the order); an index past the end is ignored.
  void MoveKey(std::size_t index, Keyframe key);
  /// Inserts a key after any keys of the same time; returns the index it landed at.
  std::size_t AddKey(Keyframe key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
