/*
 * Plays the won amount on screen after a credit. Show starts two routines side by side: one counts
 * the label up, the other pops the envelope in, holds it and then starts the coin flight. The
 * flight takes coins from the pool, moves them to the balance icon and finally hands the amount to
 * the balance display. The routines share _amount, which Show sets before it starts them.
 */
#include "game/rewards/UIGetRedAnim.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/audio/AudioManager.h"
#include "framework/res/PoolManager.h"
#include "framework/res/PoolObject.h"
#include "framework/res/TemplateRegistration.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/UIRedBalance.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

std::vector<int32_t> UIGetRedAnim::CountSteps(int32_t amount, float maxDuration) {
  std::vector<int32_t> steps;
  if (amount <= 0) return steps;
  // Adding a half before the cast rounds to the nearest step; the float quotient could fall just
  // below 12 and be cut to 11.
  const int most = static_cast<int>(maxDuration / kCountStep + 0.5f);  // 12 for 0.6 s
  if (amount <= most) {
    for (int32_t v = 1; v <= amount; ++v) steps.push_back(v);
  } else {
    // For 150 fen the steps are 12, 25, 37 and so on up to 150. The product is taken in 64 bits
    // because amount * 12 would overflow int32_t above 178,956,970 fen.
    for (int k = 1; k <= most; ++k) steps.push_back(static_cast<int32_t>(static_cast<int64_t>(amount) * k / most));
  }
  return steps;
}

void UIGetRedAnim::Show(int32_t amount) {
  // 1. The sound, the amount, the envelope.
  NimboFramework::AudioManager::Instance().PlaySound("kRedGet");
  _amount = amount;
  _inFlight += amount;
  // An earlier count-up left running would write to the same label, and an earlier timeline would
  // hide the envelope too soon.
  StopRoutine(_count);
  StopRoutine(_timeline);
  getRedAnim->SetActive(true);
  moneyLabel->SetText("￥0");
  // 2. The count-up, and the envelope's timeline that ends in the coin flight.
  _count = StartRoutine(CountUp(kMaxDuration));
  _timeline = StartRoutine(Timeline());
}

engine::Routine UIGetRedAnim::CountUp(float maxDuration) {
  // An amount of 0 or less gives no steps, so the label stays at the zero set by Show.
  for (int32_t fen : CountSteps(_amount, maxDuration)) {
    moneyLabel->SetText("￥" + RedFormat::Yuan(fen));
    co_await engine::WaitForSeconds(kCountStep);
  }
}

engine::Routine UIGetRedAnim::Timeline() {
  // The envelope pops up, holds, and hands over to the coins.
  getRedAnim->SetLocalScale({0.3f, 0.3f, 1});
  engine::DOScale(getRedAnim, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  // The count-up takes at most 0.6 s of these 1.5 s, so the full amount stays readable for about
  // 0.9 s.
  co_await engine::WaitForSeconds(kShowSeconds);
  OnGetRedAnimEnd();
}

void UIGetRedAnim::OnGetRedAnimEnd() {
  getRedAnim->SetActive(false);
  // Only one flight routine runs at a time; a previous one is stopped before the new one starts.
  StopRoutine(_flight);
  _flight = StartRoutine(CoinFlight());
}

engine::Routine UIGetRedAnim::CoinFlight() {
  _flying = true;
  NimboFramework::PoolManager* pool = &NimboFramework::PoolManager::Instance();
  for (int i = 0; i < kCoins; ++i) {
    // 1. A coin from the pool, at the centre of this layer.
    if (engine::SceneObject* coin = pool->CreateObject(kCoinTemplate, true, Object())) {
      // A reused coin would otherwise start at the balance icon and at half size, where its last
      // flight ended.
      coin->SetLocalPosition({0, 0, 0});
      coin->SetLocalScale({1, 1, 1});
      coin->SetLocalRotation(0);
      // 2. Shrinking on its way to the balance icon.
      engine::DOScale(coin, 0.5f, kCoinFlight);
      // The icon's position is looked up for each coin at its launch. Without a balance display
      // the target is the coin's own position, so it shrinks in place and still returns to the
      // pool.
      UIRedBalance* balance = UIRedBalance::Instance();
      const engine::Vec3 target = balance != nullptr && balance->redImage != nullptr
                                      ? balance->redImage->Object()->Position()
                                      : coin->Position();
      // 3. Arrived: the sound, and back to the pool.
      engine::DOMove(coin, target, kCoinFlight).SetEase(engine::Ease::InQuad).OnComplete([coin] {
        NimboFramework::AudioManager::Instance().PlaySound("kRedCollect");
        if (auto* po = coin->GetComponent<NimboFramework::PoolObject>()) po->Recycle();
      });
    }
    // The wait follows the last coin too: 7 × 0.07 s is 0.49 s, so the balance is updated about
    // when the first coin lands, not the last.
    co_await engine::WaitForSeconds(kCoinInterval);
  }
  // Cleared before AddCash, so InFlight no longer counts this money when the balance display takes
  // it over.
  _inFlight = 0;
  if (UIRedBalance* balance = UIRedBalance::Instance()) balance->AddCash(_amount);
  _flying = false;
}

// A flight cut short by disabling does not reach its last lines, so the state is cleared here;
// otherwise InFlight would go on reporting coins that never land.
void UIGetRedAnim::OnDisable() {
  _inFlight = 0;
  _flying = false;
}

UIGetRedAnim* UIGetRedAnim::Build(engine::SceneObject* parent) {
  engine::SceneObject* layer = engine::UiKit::Element("GetRedAnim", parent, {0, 0}, {720, 1280});
  engine::UiKit::Fill(layer);
  auto* anim = layer->AddComponent<UIGetRedAnim>();
  engine::Image* envelope = engine::UiKit::Picture("GetRedEnvelope", layer, {0, 80}, {360, 460}, "art/popups/redpacket_open.svg",
                                               engine::Color::FromRgb(0xd8262e));
  envelope->SetRaycastTarget(false);
  engine::UiKit::Label("GetRedTitle", envelope->Object(), {0, 92}, {300, 40}, "恭喜获得", 28, engine::Color::FromRgb(0xa81b24))
      ->SetWrap(false);
  anim->moneyLabel = engine::UiKit::Label("MoneyLabel", envelope->Object(), {0, 35}, {300, 80}, "￥0", 58, engine::Color::FromRgb(0xd8262e));
  anim->moneyLabel->SetWrap(false);
  engine::TextStyle s = anim->moneyLabel->Style();
  s.bold = true;
  anim->moneyLabel->SetStyle(s);
  anim->getRedAnim = envelope->Object();
  // The envelope starts hidden and is switched on by Show; the layer itself stays active so that
  // it can run the routines.
  anim->getRedAnim->SetActive(false);
  return anim;
}

namespace {

// The coin that flies to the balance: a pooled picture.
void BuildRedCoin(engine::SceneObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({56, 56});
  // CoinFlight recycles a coin through this component; without it a landed coin would never go
  // back to the pool.
  root.AddComponent<NimboFramework::PoolObject>();
  auto* image = root.AddComponent<engine::Image>();
  const std::string art = engine::UiKit::ArtIfPresent("art/ui/coin.svg");
  // Without the picture the coin is drawn as a plain gold shape, so the flight stays visible.
  if (art.empty()) {
    image->SetColor(Palette::kGold);
  } else {
    image->SetSprite(art);
  }
  image->SetRaycastTarget(false);
}

}  // namespace

// The template name has to match kCoinTemplate, which CoinFlight asks the pool for.
NIMBO_TEMPLATE(RedCoin, BuildRedCoin);

}  // namespace NimboBlocks
