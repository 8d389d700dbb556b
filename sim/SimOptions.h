#pragma once
// SimOptions: what one run of the balance simulator plays and prints, from its command line.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/GroupChooser.h"

namespace NimboBlocks::sim {

struct SimOptions {
  std::string configFile;          // the game configuration; empty: the shipped GameConfigDefault
  std::string serverSettingsFile;  // the withdrawal tiers; empty: the shipped server settings
  std::string userDefaultsFile;    // the starting prop stock; empty: the shipped UserDataDefault
  std::vector<Strategy> strategies{Strategy::LARGEST, Strategy::RANDOM, Strategy::GREEDY, Strategy::HINT};
  int games = 1000;                // games per strategy for the level figures
  int players = 200;               // players per strategy for the reward figures
  int days = 30;                   // days each player plays
  double minutesPerDay = 20;       // play time a day (the online reward's clock)
  double thinkSeconds = 2.0;       // a player's pause before each tap
  double videoSeconds = 30.0;      // one rewarded video
  bool nuserVideo = true;          // the new-user reward is taken with its video
  bool levelVideo = false;         // the level reward is taken with a video (it pays the same)
  bool props = true;               // the players use props
  bool withdraw = true;            // players withdraw a tier as soon as it is reachable
  int maxLevels = 200;             // a game that passes this many levels is stopped
  int width = 8, height = 8;       // the board
  uint64_t seed = 1;
  bool json = false;
  bool progress = true;            // the progress bar (only on a terminal)
};

// Reads the command line; false with `error` set on a bad one. `help` is set for --help.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error, bool& help);
std::string SimHelpText();

}  // namespace NimboBlocks::sim
