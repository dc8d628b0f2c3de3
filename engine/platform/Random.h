#pragma once
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {

/// The current runtime's random generator (see RandomGenerator), for code that has no runtime at
/// hand. Calling these with no runtime alive is a programming error and aborts.
namespace Random {

inline constexpr std::uint64_t kDefaultSeed = RandomGenerator::kDefaultSeed;

/// Restarts the current runtime's sequence.
void Seed(std::uint64_t seed);
/// Uniform in [0, 1], both ends included.
float Value();
/// Uniform between a and b, both ends included.
float Range(float a, float b);
/// Uniform integer in [a, b): a included, b excluded; b <= a returns a.
int Range(int a, int b);
/// Uniform point in the ball of radius 1.
Vec3 InsideUnitSphere();
/// The next 64 raw bits.
std::uint64_t NextBits();

}  // namespace Random
}  // namespace engine
