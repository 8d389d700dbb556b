#pragma once
// BannerStrip: the stand-in's banner ad, a strip along the bottom of the screen under every
// other panel of the stand-in. The game hides it; it has no close of its own.
#include "app/standin/StandInPanel.h"

namespace standin {

class StandInOverlay;

class BannerStrip : public StandInPanel {
 public:
  BannerStrip() : StandInPanel("banner") {}

  static BannerStrip* Open(StandInOverlay& overlay);

  std::string TypeName() const override { return "BannerStrip"; }
};

}  // namespace standin
