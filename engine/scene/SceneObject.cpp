/*
 * Keeps the tree of scene objects and turns changes in it into component hooks and world
 * transforms. Creation, reparenting and sibling moves edit the parent's child list or SceneGraph's
 * root list, whichever holds the object. A change of effective activity runs down the tree through
 * PropagateActive, which wakes, enables or disables components. Transform changes raise one epoch
 * shared by all objects, and World recomputes an object's cached values when its stored epoch is
 * behind.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Redraw.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Turns v about the z axis and leaves z alone: (1, 0) by 90 degrees gives (0, 1), up to rounding.
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- creation and destruction ----------------------------------------------------------------

SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool active) {
  SceneObject* o = SceneGraph::Instance().NewObject();
  o->name_ = std::move(name);
  o->activeSelf_ = active;
  ++transformEpoch_;
  if (parent) {
    o->parent_ = parent;
    // The layer is copied only here; a later SetParent leaves it as it is.
    o->layer_ = parent->layer_;
    parent->children_.push_back(o);
  } else {
    SceneGraph::Instance().roots_.push_back(o);
  }
  Redraw::Mark();
  return o;
}

void SceneObject::Destroy(SceneObject* object) {
  if (!object || object->destroyRequested_) return;
  // The flag keeps a second call from queueing the object twice. Until FlushDestroyed takes it
  // from the queue the object stays in the tree, but Find and FindChild pass over it.
  object->destroyRequested_ = true;
  SceneGraph::Instance().pendingDestroy_.push_back(object);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
  if (!object) return;
  SceneGraph::Instance().DestroyNow(object);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Find(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* r : SceneGraph::Instance().Roots()) {
    if (r->destroyRequested_ || r->name_ != head || !r->activeSelf_) continue;
    if (slash == std::string_view::npos) return r;
    // FindChild also returns inactive objects, so the result is tested here; if it is inactive,
    // the search goes on with the next root of that name.
    SceneObject* found = r->FindChild(path.substr(slash + 1));
    if (found && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

// ReplaceScene reads keep_ on roots only, so the mark goes there and the whole tree around this
// object is kept.
void SceneObject::DontDestroyOnLoad() { Root()->keep_ = true; }
bool SceneObject::KeptAcrossLoads() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->keep_;
}

// ---- hierarchy --------------------------------------------------------------------------------

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The old activity and world values must be read before Unlink, which clears parent_ and so
  // changes what all of them return.
  bool wasActive = ActiveInHierarchy();
  Vec3 world = Position();
  Vec3 worldScale = LossyScale();
  float worldRot = Rotation();
  SceneGraph::Instance().Unlink(this);
  ++transformEpoch_;
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  else SceneGraph::Instance().roots_.push_back(this);
  if (worldPositionStays) {
    SetPosition(world);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // Dividing by the parent's scale undoes it: world scale 2 under a parent of scale 4 needs a
    // local 0.5. An axis on which the parent's scale is 0 has no inverse and gets 0.
    localScale_ = {ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0, ps.z ? worldScale.z / ps.z : 0};
    localRotation_ = worldRot - (parent ? parent->Rotation() : 0);
    // Scale and rotation were written directly, without their setters, so the caches must be made
    // stale here.
    ++transformEpoch_;
  }
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActive(nowActive);
  Redraw::Mark();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* c : children_) {
    if (c->destroyRequested_ || c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    // When a child has the right name but lacks the rest of the path, the loop tries the next
    // child of the same name.
    if (SceneObject* f = c->FindChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

// Returns the very list that holds the object, not a copy, so that SetSiblingIndex can reorder the
// tree through it.
static std::vector<SceneObject*>& SiblingList(SceneObject* o) {
  return o->Parent() ? const_cast<std::vector<SceneObject*>&>(o->Parent()->Children())
                     : const_cast<std::vector<SceneObject*>&>(SceneGraph::Instance().Roots());
}

int SceneObject::SiblingIndex() const {
  auto& list = SiblingList(const_cast<SceneObject*>(this));
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = SiblingList(this);
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the erase, so the size no longer counts this object. Among three siblings the
  // highest index is 2, which is where SetAsLastSibling's 1 << 30 ends up.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  Redraw::Mark();
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// ---- activation -------------------------------------------------------------------------------

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent both readings are false, so activating only stores the flag, and the
  // hooks wait until the parent is activated.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActive(nowActive);
  // Deactivated while its parent's own deactivation is under way (from a component's OnDisable):
  // the parent's pass now skips this object, so its components are disabled here.
  else if (!active) PropagateActive(false);
  Redraw::Mark();
}

// Brings components and active children in line with a new effective state. awoken_ and
// enabledCalled_ keep hooks from running twice, so a repeated pass with false is harmless. The
// index loop allows for hooks that attach components while it runs.
void SceneObject::PropagateActive(bool nowActive) {
  if (destroyRequested_ && nowActive) return;
  // Components of this object first, then the children that follow this object's state.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have disabled the component or deactivated the object, so the conditions are
      // read afresh.
      if (c->enabled_ && !c->enabledCalled_ && ActiveInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        SceneGraph::Instance().ComponentEnabled(c);
      }
    } else {
      // Outside the enabledCalled_ test, because StartRoutine accepts a disabled component on an
      // active object, and its routines must stop too.
      RoutineScheduler::Instance().StopAllOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  auto children = children_;  // hooks may reparent
  // A child that a hook moved elsewhere fails the parent_ test. Activity is read again for each
  // child, so if a hook deactivates this object midway, the remaining children are passed false.
  for (SceneObject* ch : children)
    if (ch->activeSelf_ && ch->parent_ == this) ch->PropagateActive(nowActive && ActiveInHierarchy());
}

void SceneObject::SetLayer(int layer, bool recursive) {
  layer_ = layer;
  if (recursive)
    for (auto* c : children_) c->SetLayer(layer, true);
  Redraw::Mark();
}

// ---- transform --------------------------------------------------------------------------------

void SceneObject::SetLocalPosition(Vec3 p) {
  // Setting the same value again costs neither a cache refresh nor a redraw; the other two setters
  // do likewise.
  if (p == localPosition_) return;
  localPosition_ = p;
  ++transformEpoch_;
  Redraw::Mark();
}
void SceneObject::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  ++transformEpoch_;
  Redraw::Mark();
}
void SceneObject::SetLocalRotation(float degrees) {
  if (degrees == localRotation_) return;
  localRotation_ = degrees;
  ++transformEpoch_;
  Redraw::Mark();
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  // The order is scale, rotate, move. With scale 2, rotation 90 and position (5, 0), the point (1,
  // 0) becomes (2, 0), then (0, 2), then (5, 2).
  Vec3 p = Rotate(local.Scale(localScale_), localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint from the outermost parent inward, with each object's steps reversed. An
  // axis with zero scale gives 0 instead of a division by zero.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_, -localRotation_);
  return {localScale_.x ? p.x / localScale_.x : 0, localScale_.y ? p.y / localScale_.y : 0,
          localScale_.z ? p.z / localScale_.z : 0};
}

const SceneObject::WorldCache& SceneObject::World() const {
  // A change to any object's transform raises the shared epoch, so no setter has to walk its
  // children to mark them stale.
  if (world_.epoch == transformEpoch_) return world_;
  world_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  world_.scale = parent_ ? parent_->World().scale.Scale(localScale_) : localScale_;
  world_.rotation = parent_ ? parent_->World().rotation + localRotation_ : localRotation_;
  world_.epoch = transformEpoch_;
  return world_;
}

Vec3 SceneObject::Position() const { return World().position; }

void SceneObject::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 SceneObject::LossyScale() const { return World().scale; }

float SceneObject::Rotation() const { return World().rotation; }

// ---- components -------------------------------------------------------------------------------

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before the hooks below, since Awake may already ask for its object or start routines.
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (raw->wantsUpdate_) SceneGraph::Instance().updating_.emplace(id_, this);  // asked before it was added
  if (ActiveInHierarchy() && !destroyRequested_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, deactivated the object, or already
    // brought about OnEnable; each case rules out the call here. ComponentEnabled then queues the
    // component for its first Start.
    if (raw->enabled_ && !raw->destroyed_ && ActiveInHierarchy() && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
      SceneGraph::Instance().ComponentEnabled(raw);
    }
  }
  Redraw::Mark();
}

}  // namespace engine
