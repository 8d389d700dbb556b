/*
 * Turns one-line calls into registered tweens: property calls wrap a getter and a setter in
 * lambdas, while shakes, paths and sequences use their own tween types. Registration hands the
 * tween to the manager, which keeps it alive and steps it later; the caller gets only a weak
 * handle. The lambdas hold raw pointers, so the target and link set at registration are what ends
 * a tween when its object is destroyed.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/ColorTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Registers a tween with its target and link, and hands out its handle.
std::weak_ptr<Tween> Register(std::shared_ptr<Tween> t, const void* target, const SceneObject* link) {
  t->SetTarget(target);
  t->SetLink(link);
  // Taken before the move below empties `t`; from then on the manager's list holds the owning
  // reference.
  std::weak_ptr<Tween> weak = t;
  TweenManager::Instance().Add(std::move(t));
  return weak;
}

// Callers build their lambdas before the null check here, which is harmless: with a null object
// nothing is registered, so they never run.
template <class T>
TweenHandle Property(SceneObject* o, typename PropertyTween<T>::Getter get,
                     typename PropertyTween<T>::Setter set, T to, float duration) {
  if (!o) return {};
  return TweenHandle(Register(std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), to, duration), o, o));
}

// The cast goes sideways from the colour interface to the component that also implements it. A
// target that is no component gives null, so its tween has no link and its owner must end the
// tween before the target goes away.
const SceneObject* OwnerOf(const ColorTarget* target) {
  auto* c = dynamic_cast<const Component*>(target);
  return c ? c->Object() : nullptr;
}

}  // namespace

// ---- transform -----------------------------------------------------------------------------

TweenHandle DOMove(SceneObject* o, Vec3 to, float duration) {
  return Property<Vec3>(o, [o] { return o->Position(); }, [o](Vec3 p) { o->SetPosition(p); }, to, duration);
}

// The setter reads the whole position again on each step and replaces only x, so y and z changed
// meanwhile by other code or by a DOMoveY survive.
TweenHandle DOMoveX(SceneObject* o, float to, float duration) {
  return Property<float>(o, [o] { return o->Position().x; },
                         [o](float x) { Vec3 p = o->Position(); p.x = x; o->SetPosition(p); }, to, duration);
}

TweenHandle DOMoveY(SceneObject* o, float to, float duration) {
  return Property<float>(o, [o] { return o->Position().y; },
                         [o](float y) { Vec3 p = o->Position(); p.y = y; o->SetPosition(p); }, to, duration);
}

TweenHandle DOLocalMove(SceneObject* o, Vec3 to, float duration) {
  return Property<Vec3>(o, [o] { return o->LocalPosition(); }, [o](Vec3 p) { o->SetLocalPosition(p); }, to,
                        duration);
}

TweenHandle DOLocalMoveX(SceneObject* o, float to, float duration) {
  return Property<float>(o, [o] { return o->LocalPosition().x; },
                         [o](float x) { Vec3 p = o->LocalPosition(); p.x = x; o->SetLocalPosition(p); }, to,
                         duration);
}

TweenHandle DOLocalMoveY(SceneObject* o, float to, float duration) {
  return Property<float>(o, [o] { return o->LocalPosition().y; },
                         [o](float y) { Vec3 p = o->LocalPosition(); p.y = y; o->SetLocalPosition(p); }, to,
                         duration);
}

// Getter and setter share `applied` through the shared_ptr, since each lambda has its own copy of
// the captures. With `by` x = 10, a step from 4 to 7 adds 3 to wherever the object is now. Going
// back to 0 on a rewind therefore removes only this tween's share and keeps what others added.
TweenHandle DOBlendableLocalMoveBy(SceneObject* o, Vec3 by, float duration) {
  // Tweens the offset applied so far from 0 to `by` and adds each change to the position.
  auto applied = std::make_shared<Vec3>();
  return Property<Vec3>(
      o, [applied] { return *applied; },
      [o, applied](Vec3 v) {
        o->SetLocalPosition(o->LocalPosition() + (v - *applied));
        *applied = v;
      },
      by, duration);
}

TweenHandle DOScale(SceneObject* o, Vec3 to, float duration) {
  return Property<Vec3>(o, [o] { return o->LocalScale(); }, [o](Vec3 s) { o->SetLocalScale(s); }, to, duration);
}

TweenHandle DOScale(SceneObject* o, float to, float duration) { return DOScale(o, Vec3{to, to, to}, duration); }

TweenHandle DOLocalRotate(SceneObject* o, float degrees, float duration) {
  return Property<float>(o, [o] { return o->LocalRotation(); }, [o](float d) { o->SetLocalRotation(d); },
                         degrees, duration);
}

// The parent's rotation is read on each step, so the world angle stays right while the parent
// turns: for a world angle of 90 under a parent at 30, the local rotation is set to 60.
TweenHandle DORotate(SceneObject* o, float degrees, float duration) {
  return Property<float>(
      o, [o] { return o->Rotation(); },
      [o](float d) { o->SetLocalRotation(d - (o->Parent() ? o->Parent()->Rotation() : 0.f)); }, degrees, duration);
}

// ---- colour --------------------------------------------------------------------------------

TweenHandle DOFade(ColorTarget* c, float alpha, float duration) {
  if (!c) return {};
  auto t = std::make_shared<PropertyTween<float>>([c] { return c->GetAlpha(); }, [c](float a) { c->SetAlpha(a); },
                                                  alpha, duration);
  // The target is the address of the ColorTarget part, which can differ from the component's own
  // address. The ColorTarget overloads of KillAll and IsTweening convert the same way, so they
  // match it.
  return TweenHandle(Register(std::move(t), static_cast<const void*>(c), OwnerOf(c)));
}

TweenHandle DOColor(ColorTarget* c, Color to, float duration) {
  if (!c) return {};
  auto t = std::make_shared<PropertyTween<Color>>([c] { return c->GetColor(); }, [c](Color v) { c->SetColor(v); },
                                                  to, duration);
  return TweenHandle(Register(std::move(t), static_cast<const void*>(c), OwnerOf(c)));
}

// ---- plain values --------------------------------------------------------------------------

TweenHandle DOValue(float* value, float to, float duration) {
  if (!value) return {};
  auto t = std::make_shared<PropertyTween<float>>([value] { return *value; }, [value](float v) { *value = v; }, to,
                                                  duration);
  // No link is set, so the float must outlive the tween unless the caller links its owner.
  return TweenHandle(Register(std::move(t), value, nullptr));
}

// With neither target nor link, this tween is found by target or ended with an object only after
// SetTarget or SetLink on the handle. An empty function is refused here because calling it later
// would throw.
TweenHandle DOValue(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  if (!get || !set) return {};
  return TweenHandle(
      Register(std::make_shared<PropertyTween<float>>(std::move(get), std::move(set), to, duration), nullptr, nullptr));
}

// ---- shake ---------------------------------------------------------------------------------

TweenHandle DOShakePosition(SceneObject* o, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, std::optional<uint32_t> seed) {
  if (!o) return {};
  auto& manager = TweenManager::Instance();
  // Must come before the new shake is registered: StopShakes also searches the pending tweens and
  // would end the new one too. Rewinding the old shake first lets the new one start from the
  // resting position instead of a displaced one.
  manager.StopShakes(o);
  ShakeOptions opt;
  opt.strength = strength;
  opt.vibrato = vibrato;
  opt.randomness = randomness;
  opt.snapping = snapping;
  opt.fadeOut = fadeOut;
  // Any given seed is used, 0 included, and leaves the manager's generator where it was, so the
  // seeds of later shakes do not shift.
  opt.seed = seed ? *seed : manager.NextSeed();
  return TweenHandle(Register(std::make_shared<ShakeTween>(o, duration, opt), o, o));
}

TweenHandle DOShakePosition(SceneObject* o, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, std::optional<uint32_t> seed) {
  return DOShakePosition(o, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut,
                         seed);
}

// ---- path ----------------------------------------------------------------------------------

TweenHandle DOPath(SceneObject* o, std::vector<Vec3> points, float duration, int stepsPerSegment) {
  if (!o) return {};
  return TweenHandle(Register(std::make_shared<PathTween>(o, std::move(points), duration, stepsPerSegment), o, o));
}

// ---- sequences and delayed calls -----------------------------------------------------------

SequenceHandle DOSequence() { return SequenceHandle(Register(std::make_shared<Sequence>(), nullptr, nullptr)); }

// The call is a step of a sequence after an interval, not its OnComplete, so the sequence's own
// callback slot stays free. Nothing links it to an object: if `fn` uses one that may be destroyed
// first, the caller has to add SetLink or kill the handle.
TweenHandle DODelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  SequenceHandle s = DOSequence();
  s.AppendInterval(seconds).AppendCallback(std::move(fn)).SetUpdate(realTime);
  return s;
}

}  // namespace engine
