/*
 * Forwards the building calls to the sequence behind the handle and returns the handle for
 * chaining; without a sequence a call does nothing.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/tween/Sequence.h"

namespace engine {

std::shared_ptr<Sequence> SequenceHandle::Seq() const {
  // The cast is unchecked, so this handle type may only be made for a Sequence.
  return std::static_pointer_cast<Sequence>(Get());
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& t) {
  // The result is dropped: a refused tween is left out and the chain goes on.
  if (auto s = Seq()) s->Append(t.Get());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& t) {
  if (auto s = Seq()) s->Join(t.Get());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& t) {
  if (auto s = Seq()) s->Insert(time, t.Get());
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  if (auto s = Seq()) s->AppendCallback(std::move(fn));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> fn) {
  if (auto s = Seq()) s->InsertCallback(time, std::move(fn));
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto s = Seq()) s->AppendInterval(seconds);
  return *this;
}

}  // namespace engine
