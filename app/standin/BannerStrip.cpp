/*
 * Builds the banner from a pinned picture with its labels, attaches the panel component to that
 * picture's object and places the panel on the overlay.
 */
#include "app/standin/BannerStrip.h"

#include "app/standin/StandInOverlay.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

BannerStrip* BannerStrip::Open(StandInOverlay& overlay) {
  auto* strip = UiKit::Picture("Banner", overlay.Object(), {0, 0}, {720, 116}, "art/standin/banner.svg");
  UiKit::Pin(strip->Object(), {0.5f, 0}, {0, 0});
  auto* p = strip->Object()->AddComponent<BannerStrip>();
  // Neither the tag nor its text has an action, so the tag picture is taken out of touch handling.
  UiKit::Picture("Tag", strip->Object(), {-318, 30}, {60, 30}, "art/standin/ad_tag.svg")->SetRaycastTarget(false);
  UiKit::Label("TagText", strip->Object(), {-318, 31}, {60, 30}, "广告", 17, Color::White());
  UiKit::Label("Text", strip->Object(), {0, 0}, {540, 60}, "Nimbo Blocks · 天天消方块领红包", 28, Color::White(), true);
  overlay.Place(p);
  return p;
}

}  // namespace standin
