/*
 * Answers the device interface without a window or pixels, handing out texture ids and counting
 * the draws and fills of each frame.
 */
#pragma once
// NullDevice: a render device that draws nothing, for logic-only tests and benchmarks.
#include "engine/render/RenderDevice.h"

namespace engine {

class NullDevice : public RenderDevice {
 public:
  explicit NullDevice(Vec2i size) : size_(size) {}
  DeviceKind Kind() const override { return DeviceKind::Null; }
  Vec2i Size() const override { return size_; }
  bool PollEvents(Input&, double) override { return true; }
  void BeginFrame(Color) override { calls_ = 0; }
  // Published here, so DrawCallsLastFrame() keeps the finished frame's count while BeginFrame()
  // restarts `calls_`.
  void EndFrame() override { last_ = calls_; }
  // Ids start at 1 because 0 means no texture; the pixel data is never read.
  Texture CreateTexture(const uint8_t*, int w, int h) override { return {nextId_++, w, h}; }
  void DestroyTexture(TextureId) override {}
  void DrawTexture(TextureId, Rect, Rect, float, Color, bool) override { ++calls_; }
  void FillRect(Rect, Color) override { ++calls_; }
  void SetClipRect(const Rect*) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int DrawCallsLastFrame() const override { return last_; }

 private:
  Vec2i size_;
  TextureId nextId_ = 1;
  int calls_ = 0, last_ = 0;
};

}  // namespace engine
