#pragma once
// SdlDevice: the render device on SDL2's 2D renderer, in two kinds.
//
//  - Window: a resizable window (portrait 720 x 1280 by default, scaled down with its aspect
//    kept when the desktop is smaller) with an accelerated renderer, or a software one when
//    there is no accelerated one. HiDPI aware: Size() is the drawable size in pixels.
//  - Offscreen: a memory surface with SDL's software renderer. Needs no display and no video
//    driver; ReadPixels gives the last finished frame.
//
// Textures are RGBA8 with straight alpha. A grey copy of a texture is made the first time it
// is drawn grey and kept until the texture is destroyed.
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class SdlDevice : public RenderDevice {
 public:
  // Null with `error` set on failure ("no display: set DISPLAY, or run with --headless").
  static std::unique_ptr<SdlDevice> CreateWindowDevice(const DeviceOptions& options, std::string& error);
  static std::unique_ptr<SdlDevice> CreateOffscreen(Vec2i size, std::string& error);
  ~SdlDevice() override;

  DeviceKind Kind() const override;
  Vec2i Size() const override;
  bool PollEvents(Input& input, double waitSeconds) override;

  void BeginFrame(Color clear) override;
  void EndFrame() override;

  Texture CreateTexture(const uint8_t* rgba, int width, int height) override;
  void DestroyTexture(TextureId id) override;
  void SetPixelSource(TextureId id, PixelSource source) override;
  Texture CreateTextureWithSource(const uint8_t* rgba, int width, int height, PixelSource source) override;
  void DrawTexture(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey) override;
  void DrawTextureFlipped(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey, bool flipX,
                          bool flipY) override;
  void FillRect(Rect dst, Color color) override;
  void SetClipRect(const Rect* clip) override;

  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  int DrawCallsLastFrame() const override { return lastCalls_; }

  // ---- extras ----
  // Window kind: keep a copy of every finished frame so that ReadPixels works (off by default:
  // reading back a window costs a stall). The offscreen kind always can.
  void SetKeepFrames(bool keep) { keepFrames_ = keep; }
  size_t TextureCount() const;
  std::string RendererName() const;  // "software", "opengl", ...

 private:
  struct Impl;
  SdlDevice();
  // `keepCopy`: the pixels are kept for a grey copy (a texture with no pixel source).
  Texture Insert(void* sdlTexture, int width, int height, const uint8_t* rgba, bool keepCopy, bool opaque);
  void* Upload(const uint8_t* rgba, int width, int height, bool opaque);  // an SDL texture of the pixels
  void* GreyOf(TextureId id);
  bool CopyTarget(std::vector<uint8_t>& rgba, int& width, int& height);

  std::unique_ptr<Impl> impl_;
  int calls_ = 0, lastCalls_ = 0;
  bool inFrame_ = false;
  bool keepFrames_ = false;
};

}  // namespace engine
