#pragma once
// RangeCheck: holds the members of a record to their ranges. A record lists them once:
//
//   template <class C> void CheckRanges(C& c) {
//     c("curLevel", curLevel, 1, kMaxLevel);
//     c.Nested("levelSettlementConfig", levelSettlementConfig);
//     c.Each("levelConfigs", levelConfigs);
//     c.Require("levelConfigs", !levelConfigs.empty(), "the level table is empty");
//   }
//
// Two modes:
//   REFUSE  the first member out of range (or rule broken) refuses the record; Reason() names it
//           ("levelConfigs[2].maxColor: 1 is outside 2..99"). Nothing is changed.
//   CLAMP   each member out of range is set to the nearest end of its range (an enumeration
//           outside its values to the first value) with one log line naming the member
//           ("UserData.bomb: -5 is outside 0..9999; 0 is used"). Rules are not checked.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace NimboBlocks {

class RangeCheck {
 public:
  enum class Mode { REFUSE, CLAMP };

  RangeCheck(std::string record, Mode mode) : record_(std::move(record)), mode_(mode) {}

  void operator()(const char* member, int32_t& value, int32_t lo, int32_t hi);
  void operator()(const char* member, float& value, float lo, float hi);
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* member, E& value, E lo, E hi) {
    using U = std::underlying_type_t<E>;
    const U raw = static_cast<U>(value);
    if (raw >= static_cast<U>(lo) && raw <= static_cast<U>(hi)) return;
    Out(member, std::to_string(raw), std::to_string(static_cast<U>(lo)) + ".." + std::to_string(static_cast<U>(hi)),
        std::to_string(static_cast<U>(lo)));
    if (mode_ == Mode::CLAMP) value = lo;
  }

  // A nested record, checked with its own CheckRanges.
  template <class R>
  void Nested(const char* member, R& record) {
    const size_t mark = Enter(member);
    record.CheckRanges(*this);
    path_.resize(mark);
  }
  // Every element of a list of records.
  template <class R>
  void Each(const char* member, std::vector<R>& list) {
    for (size_t i = 0; i < list.size() && !Refused(); ++i) {
      const size_t mark = Enter(std::string(member) + "[" + std::to_string(i) + "]");
      list[i].CheckRanges(*this);
      path_.resize(mark);
    }
  }
  // Every element of a list of integers, each in lo..hi.
  void EachValue(const char* member, std::vector<int32_t>& list, int32_t lo, int32_t hi);
  // A rule over several members (REFUSE mode only): `holds` false refuses with `rule`.
  void Require(const char* member, bool holds, const std::string& rule);

  bool Refused() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  int Clamped() const { return clamped_; }

 private:
  size_t Enter(const std::string& member);
  std::string PathOf(const std::string& member) const;
  void Out(const std::string& member, const std::string& value, const std::string& range, const std::string& used);

  std::string record_;
  Mode mode_;
  std::string path_;    // "redConfig." inside a nested record
  std::string reason_;  // REFUSE: the first refusal
  int clamped_ = 0;     // CLAMP: members set
};

}  // namespace NimboBlocks
