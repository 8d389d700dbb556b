/*
 * Reads and changes the prop stock by type. PropField is the one mapping from type to member;
 * PropCount and SetPropCount both go through it, and AddProp is built on those two.
 */
#include "game/data/UserData.h"

#include <algorithm>

#include "game/data/GameTrack.h"

namespace NimboBlocks {

int32_t* UserData::PropField(PropType type) {
  switch (type) {
    case PropType::REFRESH: return &refresh;
    case PropType::BOMB: return &bomb;
    case PropType::BRUSH: return &brush;
  }
  return nullptr;
}

int32_t UserData::PropCount(PropType type) const {
  // The const_cast lets this const reader share PropField; the pointer is only read through.
  const int32_t* field = const_cast<UserData*>(this)->PropField(type);
  return field != nullptr ? *field : 0;
}

void UserData::SetPropCount(PropType type, int32_t count) {
  int32_t* field = PropField(type);
  if (field == nullptr) return;  // not a prop
  // 1-2.
  count = std::clamp(count, 0, kMaxPropStock);
  if (count == *field) return;
  // 3. The change, then 4. the count, 5. the event, 6. the stock.
  PropChangeEvent.Raise(type, count - *field);
  *field = count;
  DataChanged();
  switch (type) {
    case PropType::REFRESH: GameTrack::UpdateRefreshNum(count); break;
    case PropType::BOMB: GameTrack::UpdateBombNum(count); break;
    case PropType::BRUSH: GameTrack::UpdateBrushNum(count); break;
  }
}

void UserData::AddProp(PropType type, int32_t delta) {
  // The 64-bit sum cannot overflow. With 3 in stock and a delta of -5 it is -2, clamped to 0, so
  // the event carries -3.
  int64_t sum = int64_t{PropCount(type)} + delta;
  SetPropCount(type, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxPropStock)));
}

}  // namespace NimboBlocks
