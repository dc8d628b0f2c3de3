#pragma once
#include <cstdint>

#include "engine/math/Vec.h"

namespace engine {

/// A seedable random generator (xoshiro256**, seeded through splitmix64). Every mapping is our
/// own integer and IEEE arithmetic, so one seed gives the same numbers on every platform and
/// standard library. Each runtime owns one; frame thread only.
class RandomGenerator {
 public:
  /// The seed in force before any Seed() call, so an unseeded run repeats too.
  static constexpr std::uint64_t kDefaultSeed = 0x5eed;

  explicit RandomGenerator(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

  /// Restarts the sequence; the same seed always gives the same draws.
  void Seed(std::uint64_t seed);
  /// Uniform in [0, 1], both ends included (steps of 1 / (2^24 - 1)); one generator step.
  float Value();
  /// Uniform between a and b, both ends included; a > b is taken as (b, a). One generator step,
  /// the same one Value() would have taken.
  float Range(float a, float b);
  /// Uniform integer in [a, b): a included, b excluded; b <= a returns a.
  int Range(int a, int b);
  /// Uniform point in the ball of radius 1 (length <= 1).
  Vec3 InsideUnitSphere();
  /// The next 64 raw bits of the generator.
  std::uint64_t NextBits();

 private:
  std::uint64_t state_[4];
};

}  // namespace engine
