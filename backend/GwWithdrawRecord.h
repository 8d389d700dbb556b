#pragma once
// GwWithdrawRecord: one order of the "withdrawRecord" answer. `status` 0..6: under review,
// review passed, review failed, paying, paid, payment failed, no real-name verification.
#include <string>

namespace Gwnet {

struct GwWithdrawRecord {
  int orderId = 0;         // `orderid`
  int status = 0;          // `status`
  std::string type;        // not filled
  int cash = 0;            // fen (`cash`)
  int degree = 0;          // not filled
  std::string insertTime;  // `insertTime`
};

}  // namespace Gwnet
