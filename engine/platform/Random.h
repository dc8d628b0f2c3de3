#pragma once
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {

/// The current runtime's random generator (see RandomGenerator), for code that has no runtime at
/// hand. Calling these with no runtime alive is a programming error and aborts.
namespace Random {

inline constexpr std::uint64_t kDefaultSeed = RandomGenerator::kDefaultSeed;

// Each forwards to the same operation of RandomGenerator, which documents the ranges.
void Seed(std::uint64_t seed);
float Value();
float Range(float a, float b);
int Range(int a, int b);
Vec3 InsideUnitSphere();
std::uint64_t NextBits();

}  // namespace Random
}  // namespace engine
