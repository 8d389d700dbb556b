#pragma once
// Image: an SVG picture from the assets (rasterised at the size it is drawn), a texture made
// elsewhere (a downloaded avatar), or, with neither, a plain rectangle of its colour.
//  - Simple: the picture fills the rectangle (preserveAspect: fits inside it, centred).
//  - Filled: only the part from the fill origin up to fillAmount (0..1) of the width is drawn
//    (progress bars).
// The picture is multiplied by the colour; `grey` draws it in greyscale. Plain colour
// rectangles are drawn unrotated.
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

class Image : public Graphic {
 public:
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string asset);  // relative to the assets folder; "" = none
  Texture GetTexture() const { return texture_; }
  void SetTexture(Texture t);         // drawn instead of the sprite; an empty texture clears it
  ImageType GetImageType() const { return type_; }
  void SetImageType(ImageType t);
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);        // clamped to 0..1
  FillOrigin GetFillOrigin() const { return origin_; }
  void SetFillOrigin(FillOrigin o);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  bool Grey() const { return grey_; }
  void SetGrey(bool on);

  void Paint(GraphicPaint& paint) override;

 private:
  std::string sprite_;
  Texture texture_;
  ImageType type_ = ImageType::Simple;
  FillOrigin origin_ = FillOrigin::Left;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
  bool grey_ = false;
};

}  // namespace engine
