#pragma once
// TweenHandle: what the tween factories return. A weak reference: it never keeps a tween
// alive, and once the tween has ended (completed, killed, or its object destroyed) every call
// on it does nothing and the queries answer "not active". Copy it freely.
//
//   TweenHandle h = DOMove(block, target, 0.3f).SetEase(Ease::InBack).OnComplete([=] { ... });
//   h.Kill();                       // stop where it is
//   h.Kill(true);                   // or jump to the end and run OnComplete
//
// In a routine, `co_await h.WaitForCompletion();` waits until the tween has ended (completed or
// killed); routines resume before the tween pass, so that is the frame after it ended.
//
// Options: SetEase, SetDelay, SetLoops, SetUpdate (real time), SetRelative, SetTarget, SetLink,
// OnComplete, OnUpdate; each returns the handle for chaining. BasicTweenHandle is the shared
// body of TweenHandle and SequenceHandle.
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class Self>
class BasicTweenHandle {
 public:
  BasicTweenHandle() = default;
  explicit BasicTweenHandle(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}

  // ---- options ----
  Self& SetEase(Ease ease) { return With([&](Tween& t) { t.SetEase(ease); }); }
  Self& SetDelay(float seconds) { return With([&](Tween& t) { t.SetDelay(seconds); }); }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return With([&](Tween& t) { t.SetLoops(loops, type); });
  }
  Self& SetUpdate(bool realTime = true) { return With([&](Tween& t) { t.SetUpdate(realTime); }); }
  Self& SetRelative(bool relative = true) { return With([&](Tween& t) { t.SetRelative(relative); }); }
  Self& SetTarget(const void* target) { return With([&](Tween& t) { t.SetTarget(target); }); }
  Self& SetLink(const SceneObject* object) { return With([&](Tween& t) { t.SetLink(object); }); }
  Self& OnComplete(std::function<void()> fn) {
    return With([&](Tween& t) { t.SetOnComplete(std::move(fn)); });
  }
  Self& OnUpdate(std::function<void()> fn) { return With([&](Tween& t) { t.SetOnUpdate(std::move(fn)); }); }

  // ---- control ----
  void Kill(bool complete = false) const { if (auto t = tween_.lock()) t->Kill(complete); }
  void Complete() const { if (auto t = tween_.lock()) t->Complete(); }
  void Rewind() const { if (auto t = tween_.lock()) t->Rewind(); }
  void Pause() const { if (auto t = tween_.lock()) t->Pause(); }
  void Play() const { if (auto t = tween_.lock()) t->Play(); }

  // ---- state ----
  bool IsActive() const { auto t = tween_.lock(); return t && t->IsActive(); }
  bool IsPlaying() const { auto t = tween_.lock(); return t && t->IsPlaying(); }
  float Duration() const { auto t = tween_.lock(); return t ? t->Duration() : 0; }
  double Elapsed() const { auto t = tween_.lock(); return t ? t->Elapsed() : 0; }
  std::shared_ptr<Tween> Get() const { return tween_.lock(); }  // null once it has ended
  WaitUntil WaitForCompletion() const {
    return WaitUntil([weak = tween_] {
      auto t = weak.lock();
      return !t || !t->IsActive();
    });
  }
  const std::weak_ptr<Tween>& Weak() const { return tween_; }

 private:
  template <class F>
  Self& With(F&& f) {
    if (auto t = tween_.lock()) f(*t);
    return static_cast<Self&>(*this);
  }
  std::weak_ptr<Tween> tween_;
};

class TweenHandle final : public BasicTweenHandle<TweenHandle> {
 public:
  using BasicTweenHandle::BasicTweenHandle;
};

}  // namespace engine
