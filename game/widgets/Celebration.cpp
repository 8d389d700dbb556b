/*
 * Builds a burst of stars over turning rays and plays it whenever its object is activated. Make
 * returns the object inactive, so the caller starts the effect with SetActive(true). OnEnable
 * resets the pieces and starts their tweens, and OnDisable stops them, which lets the effect be
 * replayed.
 */
#include "game/widgets/Celebration.h"

#include <cmath>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using engine::UiKit;

namespace {
constexpr int kStars = 10;
}

engine::SceneObject* Celebration::Make(engine::SceneObject* parent, engine::Vec2 pos, float radius) {
  engine::SceneObject* root = UiKit::Element("Effect", parent, pos, {2 * radius, 2 * radius});
  engine::Image* rays = UiKit::Picture("Rays", root, {0, 0}, {2 * radius, 2 * radius}, "art/popups/rays.svg", engine::Color(1, 0.9f, 0.5f, 0.25f));
  rays->SetRaycastTarget(false);
  for (int i = 0; i < kStars; ++i) {
    // Even stars are the large ones; OnEnable also sends them to the full radius.
    const float size = i % 2 == 0 ? 34.f : 22.f;
    engine::Image* star =
        UiKit::Picture("Star" + std::to_string(i), root, {0, 0}, {size, size}, "art/fx/particle_star.svg", Palette::kGold);
    star->SetRaycastTarget(false);
    star->Object()->SetLocalRotation(45);
  }
  auto* c = root->AddComponent<Celebration>();
  c->radius_ = radius;
  root->SetActive(false);
  return root;
}

void Celebration::OnEnable() {
  // Each star flies from the centre to its place on the ring, then twinkles.
  std::vector<engine::SceneObject*> stars;
  // Every child not named "Rays" is treated as a star and takes a place on the ring.
  for (engine::SceneObject* child : Object()->Children()) {
    if (child->Name() == "Rays") {
      child->SetLocalRotation(0);
      engine::DOLocalRotate(child, 360, 8).SetEase(engine::Ease::Linear);  // one turn, then still
    } else {
      stars.push_back(child);
    }
  }
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::SceneObject* star = stars[i];
    // Ten stars stand 36 degrees apart. With a radius of 100, star 1 uses 80 and lands near (64.7,
    // 47.0).
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(stars.size());
    const float r = radius_ * (i % 2 == 0 ? 1.f : 0.8f);
    star->SetLocalPosition({0, 0, 0});
    star->SetLocalScale({0.2f, 0.2f, 1});
    engine::DOLocalMove(star, {r * std::cos(angle), r * std::sin(angle), 0}, 0.35f).SetEase(engine::Ease::OutBack);
    engine::DOScale(star, 1.f, 0.35f);
    // The delay lets the first growth finish and staggers the stars: star 9 waits 0.35 + 0.45 =
    // 0.8 s. Four yoyo loops are two full pulses, so each star ends at scale 1.
    engine::DOScale(star, 1.35f, 0.5f).SetDelay(0.35f + 0.05f * static_cast<float>(i)).SetLoops(4, engine::LoopType::Yoyo);
  }
}

}  // namespace NimboBlocks

namespace NimboBlocks {

// The tweens run on the children, not on the root, so each child is cleared; otherwise old tweens
// would compete with those of the next OnEnable.
void Celebration::OnDisable() {
  for (engine::SceneObject* child : Object()->Children()) engine::TweenManager::Instance().KillAll(child);
}

}  // namespace NimboBlocks
