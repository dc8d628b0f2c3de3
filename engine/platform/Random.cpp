/*
 * Draws from the current runtime's generator, whose callers share one sequence, so an added or
 * reordered draw changes the later ones.
 */
#include "engine/platform/Random.h"

#include "engine/platform/RuntimeParts.h"

namespace engine::Random {

namespace {
RandomGenerator& Current() { return RuntimeParts::Current().random; }
}  // namespace

void Seed(std::uint64_t seed) { Current().Seed(seed); }
float Value() { return Current().Value(); }
float Range(float a, float b) { return Current().Range(a, b); }
// With b <= a this returns a without taking a draw.
int Range(int a, int b) { return Current().Range(a, b); }
Vec3 InsideUnitSphere() { return Current().InsideUnitSphere(); }
std::uint64_t NextBits() { return Current().NextBits(); }

}  // namespace engine::Random
