/*
 * Each time the component is enabled, its object grows from 0.3 to full size, holds and fades,
 * then is deactivated and reported to GameUIManager.
 */
#include "game/screens/NewRecordAnim.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/GameUIManager.h"

namespace NimboBlocks {

void NewRecordAnim::OnEnable() {
  engine::SceneObject* o = Object();
  o->SetLocalScale({0.3f, 0.3f, 1});
  // The previous run's fade left the group at alpha 0, so a replay has to start opaque.
  if (group != nullptr) group->SetAlpha(1);
  auto seq = engine::DOSequence();
  seq.Append(engine::DOScale(o, 1.f, kInSeconds).SetEase(engine::Ease::OutBack));
  seq.AppendInterval(kHoldSeconds);
  if (group != nullptr) seq.Append(engine::DOFade(group, 0, kOutSeconds));
  seq.AppendCallback([o] {
    o->SetActive(false);
    if (GameUIManager* ui = GameUIManager::TryInstance()) ui->OnNewRecordAnimEnd();
  });
}

}  // namespace NimboBlocks
