#pragma once
// The ranges the game's saved and configured values are held to. A stored or configured value
// outside its range is clamped (saved records) or refuses the record (the game configuration);
// see RangeCheck.
//   kMaxLevel       the highest level; its default target, 329,998,700, fits a 32-bit score
//   kMaxScore       the highest score; every addition to a score stops there
//   kMaxPropStock   the most props of one kind a player can own, or one grant can give
//   kMaxGuideStep   the highest tutorial step a saved record may point at
//   kMaxCount       any other count (prop uses per game, rewards per day, band weights)
//   kMaxAmount      the largest amount of money in fen (10,000 yuan)
//   kMaxSeconds     the longest cooldown, one year
//   kMaxBonus       the largest level-end bonus or deduction, in points
//   kMaxColorSetting  the largest maxColor a level may name (above 5 plays with five colours)
#include <cstdint>

namespace NimboBlocks {

inline constexpr int32_t kMaxLevel = 100000;
inline constexpr int32_t kMaxScore = 2000000000;
inline constexpr int32_t kMaxPropStock = 9999;
inline constexpr int32_t kMaxGuideStep = 64;
inline constexpr int32_t kMaxCount = 1000000;
inline constexpr int32_t kMaxAmount = 1000000;
inline constexpr int32_t kMaxSeconds = 365 * 24 * 3600;
inline constexpr int32_t kMaxBonus = 1000000;
inline constexpr int32_t kMaxColorSetting = 99;

// a + b, held to 0 .. kMaxScore.
constexpr int32_t AddScoreSafe(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(sum < 0 ? 0 : sum > kMaxScore ? kMaxScore : sum);
}

}  // namespace NimboBlocks
