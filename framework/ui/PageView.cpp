/*
 * Eases page depths and the scroll position a little each frame, and stops asking for frames once
 * both have arrived. Enabling, adding a page, scrolling and dragging all go through Wake(), which
 * turns the updates back on. The drag handlers move nothing themselves: they set the drag flag and
 * the target that MoveScroll() then follows.
 */
#include "framework/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace NimboFramework {

namespace {
constexpr float kArrived = 1e-3f;  // closer than this counts as arrived
}

engine::RectTransform* PageView::Content() const { return view != nullptr ? view->Content() : nullptr; }

void PageView::AddPage(engine::RectTransform* page) {
  pages.push_back(page);
  Wake();
}

void PageView::Awake() {
  // 1.
  currentPageIndex = 0;
  view = Object()->GetComponent<engine::ScrollRect>();
  if (view != nullptr) view->onValueChanged.Add([this](engine::Vec2) { Wake(); }, this);
}

void PageView::OnEnable() { Wake(); }

void PageView::OnDestroy() {
  if (view != nullptr) view->onValueChanged.Remove(this);
}

void PageView::Wake() { SetUpdateEnabled(true); }

void PageView::Update() {
  // The cap keeps a slow frame from overshooting: a delta of 0.02 s covers 0.2 of the way, while
  // 0.1 s or more lands on the target.
  float fraction = std::min(1.0f, engine::Time::deltaTime() * 10);
  // 2. Depth of the pages.
  bool pagesMoving = MovePages(fraction);
  // 3. Snap, unless dragged.
  bool scrollMoving = !_isDrag && MoveScroll(fraction);
  if (!pagesMoving && !scrollMoving && !_isDrag) SetUpdateEnabled(false);
}

bool PageView::MovePages(float fraction) {
  engine::RectTransform* content = Content();
  engine::RectTransform* viewport = view != nullptr ? view->Viewport() : nullptr;
  if (content == nullptr || viewport == nullptr) return false;
  bool moving = false;
  for (engine::RectTransform* page : pages) {
    if (page == nullptr) continue;
    // The page's anchored position, from the content's space into the viewport's.
    engine::Vec3 anchored = page->AnchoredPosition3D();
    engine::Vec3 world = content->Object()->TransformPoint({anchored.x, anchored.y, 0});
    float x = viewport->Object()->InverseTransformPoint(world).x;
    float room = page->Size().x + spacing;
    // With depth 220, a page 400 wide and spacing 80, a page 240 from the centre aims for 240 x
    // 220 / 480 = 110.
    float target = room > 0 ? std::fabs(x) * depth / room : 0;
    float z = engine::Lerp(anchored.z, target, fraction);
    if (std::fabs(target - z) > kArrived) moving = true;
    else z = target;
    if (z != anchored.z) page->SetAnchoredPosition3D({anchored.x, anchored.y, z});
  }
  return moving;
}

bool PageView::MoveScroll(float fraction) {
  if (view == nullptr) return false;
  float now = view->HorizontalNormalizedPosition();
  float next = engine::Lerp(now, targetHorizontal, fraction);
  // The scroll position is normalized, so it needs a finer tolerance than the depths: 1e-4 instead
  // of 1e-3.
  if (std::fabs(targetHorizontal - next) <= kArrived * 0.1f) next = targetHorizontal;
  if (next != now) view->SetHorizontalNormalizedPosition(next);
  return next != targetHorizontal;
}

void PageView::OnBeginDrag(engine::PointerEventData& e) {
  // 4.
  _isDrag = true;
  _beginPos = e.position;
  _beginTime = static_cast<float>(engine::Time::time());
  Wake();
}

void PageView::OnEndDrag(engine::PointerEventData& e) {
  // 5. The fling decides the page.
  _isDrag = false;
  Wake();
  engine::RectTransform* content = Content();
  float elapsed = static_cast<float>(engine::Time::time()) - _beginTime;
  float velocity = elapsed > 0 ? (e.position.x - _beginPos.x) / elapsed : 0;
  float width = content != nullptr ? content->Size().x : 0;
  // Content slides left as pages advance, hence the minus signs. At x = -500, width 2000 and
  // velocity -1000, the target is (500 + 200) / 2000 = 0.35.
  float target = width > 0 ? (-content->AnchoredPosition().x - velocity * 0.2f) / width : 0;
  target = std::clamp(target, 0.0f, 1.0f);
  int last = static_cast<int>(pages.size()) - 1;
  // With fewer than two pages there is nothing to snap between, and the division by last below
  // would be by zero.
  if (last < 1) {
    currentPageIndex = 0;
    targetHorizontal = 0;
    return;
  }
  // With five pages, last is 4: a target of 0.35 gives 1.4, so page 1 and a scroll target of 0.25.
  currentPageIndex = static_cast<int>(std::nearbyint(target * static_cast<float>(last)));
  targetHorizontal = static_cast<float>(currentPageIndex) / static_cast<float>(last);
}

}  // namespace NimboFramework
