#include "app/standin/BannerStrip.h"

#include "app/standin/StandInOverlay.h"
#include "app/standin/StandInUi.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace standin {

using namespace engine;

BannerStrip* BannerStrip::Open(StandInOverlay& overlay) {
  auto* strip = StandInUi::Picture("Banner", overlay.Object(), "banner", {0, 0}, {720, 116});
  StandInUi::Pin(strip->Object(), {0.5f, 0}, {0, 0});
  auto* p = strip->Object()->AddComponent<BannerStrip>();
  StandInUi::Picture("Tag", strip->Object(), "ad_tag", {-318, 30}, {60, 30})->SetRaycastTarget(false);
  StandInUi::Label("TagText", strip->Object(), "广告", 17, Color::White(), {-318, 31}, {60, 30});
  StandInUi::Label("Text", strip->Object(), "Nimbo Blocks · 天天消方块领红包", 28, Color::White(), {0, 0},
                   {540, 60}, true);
  overlay.Place(p);
  return p;
}

}  // namespace standin
