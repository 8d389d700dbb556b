#pragma once
// RedRewardPopup: what the four cash-reward popups (new-user, level, online, start) share: the
// rewarded video that pays, and the credit that ends every reward path.
//
// Index: video · credit · the envelope template
//
// Exactly once: each opening of the popup may credit once. A reward action runs only when its
// video has been watched to the end while that same opening is still open and nothing has been
// credited by it; so a second tap while a video runs (the later request replaces the earlier),
// a video closed early (no end report), a duplicate end report and an end report that arrives
// after the popup closed never pay twice, and a credit once made is never taken back.
//
// Crediting `amount` fen (RedCredit): the balance in the backend's player record goes up and is
// saved at once and uploaded (GwDataManager::CreditCash keeps it marked unsent until the backend
// took it, and sends it again at the next start), the won-amount animation starts, the balance
// goes to analytics, and the popup closes.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/popup/PopupBase.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class RedRewardPopup : public NimboFramework::PopupBase {
 public:
  // Whether this opening has credited its reward.
  bool IsCredited() const { return _credited; }

  // ---- credit ----
  // The common tail of every reward path: 1. totalCash += amount (saved, uploaded),
  // 2. the won-amount animation, 3. the balance to analytics, 4. the popup closes.
  static void Credit(int32_t amount);

  // ---- the envelope template ----
  // The look the four share: the dim backdrop, slow light rays, the red envelope with `title` on
  // its flap and a gold amount under its seal, and the yellow video button under it. Returns the
  // envelope; fills `amount` and `videoButton`.
  static engine::SceneObject* BuildEnvelope(engine::SceneObject& root, const std::string& title,
                                            const std::string& videoCaption, engine::Text** amount,
                                            engine::Button** videoButton);
  // A plain text link under the envelope ("只领0.3元", "放弃") with its press handler.
  static engine::Button* BuildLink(engine::SceneObject* envelope, const std::string& name, const std::string& handler,
                                   const std::string& caption, engine::Text** label);

 protected:
  // ---- video ----
  // Asks for the rewarded video `situation`; `reward` runs once it has been watched to the end,
  // under the rule above. Ignored once this opening has credited.
  void ShowRewardVideo(const std::string& situation, std::function<void()> reward);
  // Credits `amount` for this opening and closes it; nothing when it has credited already.
  void CreditOnce(int32_t amount);

  void OnEnableProc() override;

 private:
  int _opening = 0;       // counts the openings; a reward action belongs to one
  bool _credited = false; // this opening has credited
};

}  // namespace NimboBlocks
