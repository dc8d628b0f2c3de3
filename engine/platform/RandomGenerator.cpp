#include "engine/platform/RandomGenerator.h"

#include <cmath>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 2^24 - 1: the top 24 bits over this reach 1.0 exactly, and every step is a float.
constexpr float kValueSteps = 16777215.0f;

}  // namespace

// splitmix64 spreads any seed (0 included) over the 256-bit state; it never yields the all-zero
// state xoshiro must avoid.
void RandomGenerator::Seed(std::uint64_t seed) {
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t RandomGenerator::NextBits() {
  std::uint64_t* s = state_;
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

float RandomGenerator::Value() { return static_cast<float>(NextBits() >> 40) / kValueSteps; }

float RandomGenerator::Range(float a, float b) {
  if (a > b) {
    const float swap = a;
    a = b;
    b = swap;
  }
  const float u = Value();
  // a (1 - u) + b u cannot overflow where b - a could, and gives a and b exactly at the ends.
  // Spelled with std::fma so no compiler may fuse it differently on another target and change
  // the bits.
  float result = std::fma(u, b, std::fma(-u, a, a));
  if (result < a) result = a;
  if (result > b) result = b;
  return result;
}

int RandomGenerator::Range(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Reject the top partial block of 2^64 so every value in the span is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(bits % span));
}

Vec3 RandomGenerator::InsideUnitSphere() {
  // Rejection from the cube keeps the ball uniform; on average 1.9 tries.
  for (;;) {
    // One draw per statement: the order of a call's arguments is the compiler's choice (z, y, x
    // from GCC), and every platform must take the draws in the same order.
    const float z = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    const Vec3 p(x, y, z);
    // Explicit fma for the same reason as in Range: the accept test decides the sequence.
    if (std::fma(p.z, p.z, std::fma(p.y, p.y, p.x * p.x)) <= 1.0f) return p;
  }
}

}  // namespace engine
