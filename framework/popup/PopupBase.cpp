#include "framework/popup/PopupBase.h"

#include "engine/effects/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/popup/PopupManager.h"

namespace NimboFramework {

namespace {
constexpr const char* kOpen = "Open";
constexpr const char* kClose = "Close";
constexpr const char* kIsOpen = "IsOpen";

engine::Event<PopupBase*> MakeDialogShowEvent() {
  engine::Event<PopupBase*> event;
  event.Add([](PopupBase*) {});
  return event;
}
}  // namespace

engine::Event<PopupBase*> PopupBase::onDialogShow = MakeDialogShowEvent();

// ---- engine side --------------------------------------------------------------------------------

void PopupBase::Awake() {
  animator = Object()->GetComponent<engine::Animator>();
  AwakeProc();
}

void PopupBase::OnEnable() {
  // 1. On top with its sound, 2. the opening watch, 3. everyone told, 4. the derived popup.
  Object()->SetAsLastSibling();
  AudioManager::Instance().PlaySound(AudioManager::kPopupOpenSound);
  StartRoutine(OpeningWatch());
  onDialogShow.Raise(this);
  OnEnableProc();
}

void PopupBase::Start() {
  // The root fills its parent.
  engine::RectTransform* rect = engine::RectTransform::Of(Object());
  rect->SetPivot({0.5f, 0.5f});
  rect->Stretch();
  Object()->SetLocalPosition(engine::Vec3::Zero());
  Object()->SetLocalScale(engine::Vec3::One());
  StartProc();
}

void PopupBase::OnDisable() { OnDisableProc(); }

void PopupBase::OnDestroy() { PopupManager::Forget(this); }

// ---- closing ------------------------------------------------------------------------------------

void PopupBase::Close() {
  // 1. Closing or closed already: "IsOpen" is false, or the popup is not showing at all.
  if (HasOpenFlag() && !animator->GetBool(kIsOpen)) return;
  if (!Object()->ActiveSelf()) return;
  AudioManager::Instance().PlaySound(AudioManager::kPopupCloseSound);
  // 2. With an animator: the closing animation, watched by one wait at a time.
  if (animator != nullptr) {
    if (HasOpenFlag()) animator->SetBool(kIsOpen, false);
    StopRoutine(closing_);
    closing_ = StartRoutine(ClosingWait());
    return;
  }
  // 3. No animation: closed now.
  Deactivate();
}

void PopupBase::OnClose() {
  if (closeListener) closeListener();
}

void PopupBase::CancelClosing() {
  if (!HasOpenFlag() || animator->GetBool(kIsOpen)) return;
  animator->SetBool(kIsOpen, true);
}

bool PopupBase::IsClosing() const { return engine::RoutineScheduler::Instance().IsRunning(closing_); }

void PopupBase::Deactivate() {
  Object()->SetActive(false);
  OnClose();
}

// ---- routines -----------------------------------------------------------------------------------

bool PopupBase::HasState(const char* state) const {
  return animator != nullptr && animator->HasController() && animator->HasState(state);
}

bool PopupBase::HasOpenFlag() const { return animator != nullptr && animator->HasParameter(kIsOpen); }

bool PopupBase::InStatePlayedThrough(const char* state) const {
  return animator->CurrentStateName() == state && animator->CurrentNormalizedTime() >= 1;
}

engine::Routine PopupBase::OpeningWatch() {
  // 1. No opening animation: done at once.
  if (!HasState(kOpen)) {
    OnPopAnimEnd();
    co_await engine::NextFrame();
    co_return;
  }
  // 2. Looked at now and then once per frame, until "Open" has played through.
  while (!InStatePlayedThrough(kOpen)) co_await engine::NextFrame();
  OnPopAnimEnd();
  co_await engine::NextFrame();
}

engine::Routine PopupBase::ClosingWait() {
  // 1. It wants to close.
  bool wantToClose = true;
  // 2-3. With a "Close" state: looked at now and then once per frame until it has played
  //      through; shown again meanwhile ("IsOpen" true, back in "Open"), the close is off.
  if (HasState(kClose)) {
    while (!InStatePlayedThrough(kClose)) {
      wantToClose = !(HasOpenFlag() && animator->GetBool(kIsOpen));
      if (!wantToClose && animator->CurrentStateName() != kClose) co_return;
      co_await engine::NextFrame();
    }
  }
  // 4. Closed.
  if (wantToClose) Deactivate();
}

}  // namespace NimboFramework
