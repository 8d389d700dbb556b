/*
 * Builds the suffix table once, on the first call, and hands out the same static vector
 * afterwards; the 5 fixed entries and 26 x 26 codes fill the reserve exactly.
 */
#include "framework/ui/NumberSymbols.h"

namespace NimboFramework {

const std::vector<std::string>& NumberSymbols::numberSymbols() {
  static const std::vector<std::string> table = GetCombineSymbols();
  return table;
}

std::vector<std::string> NumberSymbols::GetCombineSymbols() {
  std::vector<std::string> symbols = {"", "K", "M", "B", "T"};
  symbols.reserve(kCount);
  for (char first = 'A'; first <= 'Z'; ++first)
    for (char second = 'A'; second <= 'Z'; ++second) symbols.push_back(std::string{first, second});
  return symbols;
}

}  // namespace NimboFramework
