/*
 * Dates a finished game and saves the table only when the game earned a place.
 */
#include "game/data/BestScoresManager.h"

#include <cstdio>

#include "framework/time/TimeManager.h"

namespace NimboBlocks {

std::string BestScoresManager::Today() {
  const NimboFramework::DateTime today = NimboFramework::TimeManager::Today();
  // "2026-12-24" takes 10 characters plus the terminator, 11 of 16.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.Year(), today.Month(), today.Day());
  return text;
}

void BestScoresManager::AddGame(int32_t level, int32_t score) {
  // Nothing is written for a score of 0 or less, or one not above a full table's tenth.
  if (data.Add(BestGame{level, score, Today()})) Save();
}

}  // namespace NimboBlocks
