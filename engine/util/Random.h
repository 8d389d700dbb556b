#pragma once
// Random: a seedable uniform random source.
//
// The sequence depends only on the seed: the generator is std::mt19937_64 (fully specified by
// the standard) and the mapping to ranges is our own, so a seed replays the same game on every
// compiler and machine. Random::Global() is the program's instance; start-up seeds it from the
// command line's --seed, otherwise it is seeded from the clock on first use.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0);

  static Random& Global();
  static uint64_t SeedFromClock();

  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A number in [min, max) (min when max <= min).
  float Range(float min, float max);
  // A number in [0, 1).
  float Value01();
  // A uniform index in [0, count); 0 when count is 0.
  size_t Index(size_t count);
  // The next raw 64 bits.
  uint64_t Next() { return engine_(); }

  // A uniform choice from `items`; a value-initialised T when `items` is empty (nothing is drawn).
  template <class T>
  T Choice(const std::vector<T>& items) {
    if (items.empty()) return T{};
    return items[Index(items.size())];
  }

 private:
  uint64_t Below(uint64_t bound);  // uniform in [0, bound), bound > 0

  uint64_t seed_ = 0;
  std::mt19937_64 engine_;
};

}  // namespace engine
