#pragma once
// RedFormat: money as the reward and withdrawal screens show it. Amounts are whole fen; only the
// text divides by 100, with integer arithmetic, so no float ever holds an amount.
//
//   Yuan(150) "1.5"   Yuan(100) "1"   Yuan(5) "0.05"   Yuan(-230) "-2.3"     ("0.##")
//   YuanText(150) "1.5元"                                                     ("{0:0.##}元")
//   YuanSpaced(150) " 1.5元"                                                  ("{0: 0.##}元")
#include <cstdint>
#include <string>

namespace NimboBlocks {

class RedFormat {
 public:
  // The amount in yuan with at most two decimals and no trailing zeros.
  static std::string Yuan(int64_t fen);
  static std::string YuanText(int64_t fen) { return Yuan(fen) + "元"; }
  static std::string YuanSpaced(int64_t fen) { return " " + Yuan(fen) + "元"; }
};

}  // namespace NimboBlocks
