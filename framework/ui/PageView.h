#pragma once
// PageView: turns a horizontal scroll view into pages that snap. On the scroll view's object.
//
// Every frame while something moves: each page's depth (z of its anchored position) goes towards
// |x| x depth / (page width + spacing), x being the page's position in the viewport, so pages far
// from the centre sit further back; and, unless a drag is in progress, the scroll position goes
// towards targetHorizontal. Both move by the fraction min(1, game-time delta x 10) per frame.
// At the end of a drag the fling decides the page:
//   velocity = (pointer x now - at start) / (time now - at start)       pixels per second
//   target   = clamp01((-content anchored x - velocity x 0.2) / content width)
//   currentPageIndex = target x (pages - 1), rounded half to even
//   targetHorizontal = currentPageIndex / (pages - 1), or 0 with one page (or none)
// A drag that starts and ends in the same instant counts as no fling.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace NimboFramework {

class PageView : public engine::Component, public engine::PointerHandler {
 public:
  float depth = 220;
  float spacing = 80;  // pixels
  std::vector<engine::RectTransform*> pages;
  int currentPageIndex = 0;
  float targetHorizontal = 0;
  engine::ScrollRect* view = nullptr;

  engine::RectTransform* Content() const;
  void AddPage(engine::RectTransform* page);

  // ---- engine side ----
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  bool WantsDrag() const override { return true; }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  bool MovePages(float fraction);   // true while some page is still on its way
  bool MoveScroll(float fraction);  // true while the scroll position is still on its way
  void Wake();                      // asks for frames until everything has arrived

  bool _isDrag = false;
  engine::Vec2 _beginPos;
  float _beginTime = 0;
};

}  // namespace NimboFramework
