/*
 * Applies a clip's values to the scene objects named by its tracks. Bind only stores the root and
 * the clip; the first Sample looks up the targets, and later ones reuse them until any object is
 * destroyed, which forces a new look-up before a pointer is used.
 */
#include "engine/effects/ClipBinding.h"

#include "engine/core/ColorTarget.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Counts destroyed objects, so a binding knows when its pointers may have gone stale.
uint64_t g_destroyCount = 1;

uint64_t DestroyGeneration() {
  // The static initializer subscribes once, on first use, for all bindings together.
  static const bool listening = [] {
    SceneGraph::Instance().ObjectDestroyed.Add([](SceneObject*) { ++g_destroyCount; }, &g_destroyCount);
    return true;
  }();
  (void)listening;
  return g_destroyCount;
}

}  // namespace

void ClipBinding::Bind(SceneObject* root, const AnimationClip* clip) {
  root_ = root;
  clip_ = clip;
  targets_.clear();
  // The counter starts at 1 and only grows, so 0 marks the targets as not looked up yet.
  generation_ = 0;
}

void ClipBinding::Resolve() {
  generation_ = DestroyGeneration();
  targets_.assign(clip_->tracks.size(), Target{});
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const AnimationTrack& track = clip_->tracks[i];
    // A child that is not found leaves its track idle until the next look-up; adding the child
    // later does not trigger one.
    SceneObject* o = track.path.empty() ? root_ : root_->FindChild(track.path);
    targets_[i].object = o;
    if (o && track.property == TrackProperty::Opacity) targets_[i].color = o->GetComponentInChildren<ColorTarget>(true);
  }
}

void ClipBinding::Sample(float time) {
  if (!root_ || !clip_) return;
  if (generation_ != DestroyGeneration()) Resolve();
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const AnimationTrack& track = clip_->tracks[i];
    SceneObject* o = targets_[i].object;
    if (!o || track.keys.empty()) continue;
    const Vec3 v = track.Evaluate(time);
    // Setters run only on a difference, so a held pose causes no writes.
    switch (track.property) {
      case TrackProperty::LocalPosition:
        if (o->LocalPosition() != v) o->SetLocalPosition(v);
        break;
      case TrackProperty::LocalScale:
        if (o->LocalScale() != v) o->SetLocalScale(v);
        break;
      case TrackProperty::LocalRotation:
        if (o->LocalRotation() != v.x) o->SetLocalRotation(v.x);
        break;
      case TrackProperty::Opacity:
        if (ColorTarget* c = targets_[i].color; c && c->GetAlpha() != v.x) c->SetAlpha(v.x);
        break;
    }
  }
}

}  // namespace engine
