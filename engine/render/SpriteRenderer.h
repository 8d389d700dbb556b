#pragma once
// SpriteRenderer: draws a picture (an SVG under assets/, or a texture made at run time) in the
// world, centred on its object, `Size()` world units wide and high, scaled and rotated with the
// object. Tinted by its colour; drawn in grey with the grey material. Draw order is the
// renderer's sorting order. Every setter of what is seen marks a redraw.
#include <optional>
#include <string>

#include "engine/core/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

class SpriteRenderer : public Renderer, public ColorTarget {
 public:
  enum class Material { Normal, Grey };

  // An SVG relative to the assets folder ("art/blocks/blue.svg") or an absolute path; "" = none.
  void SetSprite(const std::string& assetPath);
  const std::string& Sprite() const { return sprite_; }
  // A texture made at run time (a downloaded picture); drawn instead of the sprite while set.
  // Not owned: the caller keeps it alive while it is shown. An empty texture clears it.
  void SetTexture(Texture texture);
  Texture GetTexture() const { return texture_; }

  Vec2 Size() const { return size_; }  // world units, 1 x 1 by default
  void SetSize(Vec2 size);

  Color GetColor() const override { return color_; }
  void SetColor(Color c) override;

  Material GetMaterial() const { return material_; }
  void SetMaterial(Material m);
  void SetGrey(bool grey) { SetMaterial(grey ? Material::Grey : Material::Normal); }
  bool IsGrey() const { return material_ == Material::Grey; }

  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip);

  // A rectangle in world units outside which nothing of the picture is drawn (a board's blocks
  // are cut off at the board's edge while they enter from above); none by default.
  const std::optional<Rect>& WorldClip() const { return worldClip_; }
  void SetWorldClip(std::optional<Rect> clip);

  // The rectangle it covers on screen through `camera` before rotation, in pixels.
  Rect ScreenRect(const Camera& camera) const;
  void Draw(DrawContext& ctx) override;

 private:
  std::string sprite_;
  TextureCache::Slot slot_;  // the raster last drawn
  Texture texture_;
  Vec2 size_{1, 1};
  std::optional<Rect> worldClip_;
  Color color_ = Color::White();
  Material material_ = Material::Normal;
  bool flipX_ = false;
};

}  // namespace engine
