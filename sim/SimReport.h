#pragma once
// SimReport: the figures of a run as a table for the terminal and as JSON (its members are
// listed in sim/README.md; the operator console draws them).
#include <string>
#include <vector>

#include "sim/SimRun.h"

namespace NimboBlocks::sim {

class SimReport {
 public:
  static std::string Table(const SimSetup& setup, const SimOptions& options, const std::vector<StrategyFigures>& runs);
  static std::string Json(const SimSetup& setup, const SimOptions& options, const std::vector<StrategyFigures>& runs);
};

}  // namespace NimboBlocks::sim
