#include "engine/util/Random.h"

#include <chrono>
#include <limits>

namespace engine {

Random::Random(uint64_t seed) { Seed(seed); }

Random& Random::Global() {
  static Random global(SeedFromClock());
  return global;
}

uint64_t Random::SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

uint64_t Random::Below(uint64_t bound) {
  // Rejection sampling: drop the top sliver of the 64-bit range that would favour small values.
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  const uint64_t limit = max - (max % bound);
  uint64_t x = engine_();
  while (x >= limit) x = engine_();
  return x % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(span)));
}

float Random::Value01() {
  // The top 24 bits give every float step of [0, 1) with equal weight.
  return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  const float value = min + (max - min) * Value01();
  return value < max ? value : min;  // rounding can reach max for wide ranges; keep it exclusive
}

size_t Random::Index(size_t count) {
  if (count == 0) return 0;
  return static_cast<size_t>(Below(count));
}

}  // namespace engine
