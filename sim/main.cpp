// nimbo-sim: the balance simulator. Plays games of a game configuration on the board rules with
// the chosen strategies and prints the level and reward figures (see --help and sim/README.md).
#include <cstdio>
#include <string>
#include <vector>

#include "sim/ProgressBar.h"
#include "sim/SimReport.h"

using namespace NimboBlocks::sim;

int main(int argc, char** argv) {
  // 1. The command line.
  SimOptions options;
  std::string error;
  bool help = false;
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error, help)) {
    std::fprintf(stderr, "nimbo-sim: %s\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(SimHelpText().c_str(), stdout);
    return 0;
  }
  // 2. The configuration, the tiers and the stock.
  SimSetup setup;
  if (!setup.Load(options, error)) {
    std::fprintf(stderr, "nimbo-sim: %s\n", error.c_str());
    return 1;
  }
  // 3. Every strategy, with the bar on the terminal.
  std::vector<StrategyFigures> runs;
  {
    ProgressBar bar(int64_t(options.strategies.size()) * (options.games + options.players), options.progress);
    for (Strategy s : options.strategies) {
      bar.SetLabel(StrategyName(s));
      runs.push_back(SimRun::Run(setup, options, s, [&] { bar.Step(); }));
    }
  }
  // 4. The figures.
  const std::string text = options.json ? SimReport::Json(setup, options, runs) : SimReport::Table(setup, options, runs);
  std::fputs(text.c_str(), stdout);
  return 0;
}
