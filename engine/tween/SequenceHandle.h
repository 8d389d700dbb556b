#pragma once
// SequenceHandle: a TweenHandle of a Sequence, with the building verbs (see Sequence.h).
//
//   DOSequence()
//       .Append(DOScale(label, 1.5f, 0.133f))
//       .Append(DOScale(label, 1.f, 0.133f))
//       .AppendInterval(0.75f)
//       .Append(DOFade(text, 0.f, 0.5f))
//       .OnComplete([=] { pool.Return(obj); });
//
// A tween placed in a sequence belongs to it: the manager no longer runs it on its own, and
// control calls through the tween's own handle are ignored (options still apply).
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence;

class SequenceHandle final : public BasicTweenHandle<SequenceHandle> {
 public:
  using BasicTweenHandle::BasicTweenHandle;

  SequenceHandle& Append(const TweenHandle& t);
  SequenceHandle& Join(const TweenHandle& t);
  SequenceHandle& Insert(float time, const TweenHandle& t);
  SequenceHandle& AppendCallback(std::function<void()> fn);
  SequenceHandle& InsertCallback(float time, std::function<void()> fn);
  SequenceHandle& AppendInterval(float seconds);

  // A sequence nests in another one like any tween.
  operator TweenHandle() const { return TweenHandle(Weak()); }

 private:
  std::shared_ptr<Sequence> Seq() const;
};

}  // namespace engine
