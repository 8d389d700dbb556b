#include "game/rewards/RedAmountDraw.h"

#include <algorithm>

#include "engine/util/Random.h"

namespace NimboBlocks {

int32_t RedAmountDraw(const std::vector<RedAmountConfig>& bands, engine::Random& rng) {
  // 1. The total weight; negative weights count as 0.
  int64_t total = 0;
  for (const RedAmountConfig& band : bands) total += std::max<int32_t>(band.weight, 0);
  if (total <= 0) return 0;
  // 2. r from 1 to total.
  const int64_t r = 1 + static_cast<int64_t>(rng.Index(static_cast<size_t>(total)));
  // 3. The band whose range (s, s + weight] holds r.
  int64_t s = 0;
  for (const RedAmountConfig& band : bands) {
    const int64_t weight = std::max<int32_t>(band.weight, 0);
    if (s < r && r <= s + weight) {
      // 4. An amount from min to max, both included.
      if (band.max <= band.min) return band.min;
      const int64_t span = static_cast<int64_t>(band.max) - band.min + 1;
      return static_cast<int32_t>(band.min + static_cast<int64_t>(rng.Index(static_cast<size_t>(span))));
    }
    s += weight;
  }
  return 0;
}

int32_t RedAmountMax(const std::vector<RedAmountConfig>& bands) {
  int32_t most = 0;
  for (size_t i = 0; i < bands.size(); ++i) {
    const int32_t top = std::max(bands[i].min, bands[i].max);
    most = i == 0 ? top : std::max(most, top);
  }
  return most;
}

}  // namespace NimboBlocks
