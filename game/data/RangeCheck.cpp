/*
 * Holds values to their limits, either refusing the record at the first fault or clamping and
 * logging each one. The checks hand their texts to Out, which acts by mode. path_ carries the
 * prefix of the nested record being checked, and a non-empty reason_ is itself the refused flag.
 */
#include "game/data/RangeCheck.h"

#include <algorithm>
#include <sstream>

#include "engine/util/Log.h"

namespace NimboBlocks {

namespace {

// Stream output keeps messages short: 0.5 prints as "0.5", where std::to_string gives "0.500000".
std::string FloatText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void RangeCheck::operator()(const char* member, int32_t& value, int32_t lo, int32_t hi) {
  if (value >= lo && value <= hi) return;
  const int32_t used = std::clamp(value, lo, hi);
  Out(member, std::to_string(value), std::to_string(lo) + ".." + std::to_string(hi), std::to_string(used));
  if (mode_ == Mode::CLAMP) value = used;
}

void RangeCheck::operator()(const char* member, float& value, float lo, float hi) {
  if (value >= lo && value <= hi) return;  // false for NaN
  // std::clamp would hand NaN back unchanged, as its comparisons are false, so NaN takes the low
  // end.
  const float used = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  Out(member, FloatText(value), FloatText(lo) + ".." + FloatText(hi), FloatText(used));
  if (mode_ == Mode::CLAMP) value = used;
}

void RangeCheck::EachValue(const char* member, std::vector<int32_t>& list, int32_t lo, int32_t hi) {
  // In CLAMP mode reason_ stays empty, so the loop reaches the last element.
  for (size_t i = 0; i < list.size() && !Refused(); ++i) {
    const std::string name = std::string(member) + "[" + std::to_string(i) + "]";
    (*this)(name.c_str(), list[i], lo, hi);
  }
}

void RangeCheck::Require(const char* member, bool holds, const std::string& rule) {
  if (holds || Refused() || mode_ != Mode::REFUSE) return;
  reason_ = PathOf(member) + ": " + rule;
}

// The caller must cut path_ back to the returned length, or later members would be named under
// this record.
size_t RangeCheck::Enter(const std::string& member) {
  const size_t mark = path_.size();
  path_ += member + ".";
  return mark;
}

std::string RangeCheck::PathOf(const std::string& member) const { return path_ + member; }

void RangeCheck::Out(const std::string& member, const std::string& value, const std::string& range,
                     const std::string& used) {
  if (mode_ == Mode::REFUSE) {
    if (!Refused()) reason_ = PathOf(member) + ": " + value + " is outside " + range;
    return;
  }
  ++clamped_;
  engine::LogWarn(record_ + "." + PathOf(member) + ": " + value + " is outside " + range + "; " +
                  used + " is used");
}

}  // namespace NimboBlocks
