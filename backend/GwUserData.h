#pragma once
// GwUserData: the client's copy of the backend's player record, kept in the save store under
// "GwUserData". Money is in fen.
//
//   playerId            backend player id (0 before the first login answer)
//   openId              WeChat open id; empty: no WeChat login yet
//   nickname, avatarUrl shown name and avatar address
//   loginDay            accumulated login days
//   continuousLoginDay  consecutive login days
//   videoNum            rewarded videos watched
//   totalCash           balance
//   totalPay            total withdrawn
//   maxLevel            the best score as the backend keeps it
//   withdrawRecord      one flag per withdrawal tier, by tier position; 1 = used up
//   cashUnsent          totalCash holds credits the backend has not confirmed yet: they are
//                       uploaded again at the next start, and a player-data answer does not
//                       replace the balance while this is set (GwDataManager::CreditCash)
//   cashBase            the balance the backend last gave (-1: none yet); a balance upload
//                       sends it, so that the backend applies only the credits made since
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data/DataBase.h"

namespace Gwnet {

struct GwUserData : NimboFramework::DataBase {
  int32_t playerId = 0;
  std::string openId;
  std::string nickname;
  std::string avatarUrl;
  int32_t loginDay = 0;
  int32_t continuousLoginDay = 0;
  int32_t videoNum = 0;
  int32_t totalCash = 0;
  int32_t totalPay = 0;
  int32_t maxLevel = 0;
  std::vector<int32_t> withdrawRecord;
  bool cashUnsent = false;
  int32_t cashBase = -1;

  template <class V>
  void VisitFields(V& v) {
    v("playerId", playerId);
    v("openId", openId);
    v("nickname", nickname);
    v("avatarUrl", avatarUrl);
    v("loginDay", loginDay);
    v("continuousLoginDay", continuousLoginDay);
    v("videoNum", videoNum);
    v("totalCash", totalCash);
    v("totalPay", totalPay);
    v("maxLevel", maxLevel);
    v("withdrawRecord", withdrawRecord);
    v("cashUnsent", cashUnsent);
    v("cashBase", cashBase);
  }
  bool operator==(const GwUserData&) const = default;
};

}  // namespace Gwnet
