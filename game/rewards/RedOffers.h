#pragma once
// RedOffers: where the play flow's news opens the reward popups (the game scene connects them).
//
//   OfferLevelStart()   a fresh board has entered after the tutorial: in the red-packet edition,
//                       the start reward at level 1 when it is valid, otherwise the level reward
//                       when the level just passed is listed
//   OfferNewUser(owner) the tutorial has finished: in the red-packet edition with the new-user
//                       reward on, its popup 0.5 s later (a delayed call owned by `owner`)
//   ShowComment()       the level manager asks for the review prompt (it has set isPopComment
//                       and waits until the prompt clears it)
// A reward whose amount table pays nothing (empty, or every weight 0) is not offered.
namespace engine {
class Component;
}

namespace NimboBlocks {

class RedOffers {
 public:
  static constexpr float kNewUserDelay = 0.5f;  // seconds of game time after the tutorial's end

  static void OfferLevelStart();
  static void OfferNewUser(engine::Component* owner);
  static void ShowNewUserRed();
  static void ShowComment();
};

}  // namespace NimboBlocks
