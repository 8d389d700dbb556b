#pragma once
// RenderDevice: the one drawing interface. Implementations: an SDL2 window, SDL2 off-screen
// (headless screenshots) and a null device (logic-only tests; draws nothing, costs nothing).
//
// Coordinates given to a device are screen pixels with (0, 0) at the bottom-left, y up; the
// device flips them for its back end. Textures are RGBA8 with straight alpha.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input;

using TextureId = uint32_t;  // 0 is "no texture"

struct Texture {
  TextureId id = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return id != 0; }
};

enum class DeviceKind { Window, Offscreen, Null };

class RenderDevice {
 public:
  RenderDevice() : serial_(nextSerial_++) {}
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;
  virtual ~RenderDevice() {
    for (GoneListener fn : goneListeners_) fn(serial_);
  }
  virtual DeviceKind Kind() const = 0;
  virtual Vec2i Size() const = 0;  // drawable size in pixels

  // Reads window and input events into `input` (no-op off-screen). Returns false when the
  // window asked to close. `waitSeconds` > 0 sleeps until an event arrives or the time passes.
  virtual bool PollEvents(Input& input, double waitSeconds) = 0;

  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;  // presents

  virtual Texture CreateTexture(const uint8_t* rgba, int width, int height) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // Where the pixels of texture `id` can be had again when it is first drawn grey, so that the
  // device need not keep a copy of them meanwhile (it does by default). A null source: the
  // texture is never drawn grey (a grey draw shows it in colour).
  using PixelSource = std::function<bool(std::vector<uint8_t>& rgba)>;
  virtual void SetPixelSource(TextureId id, PixelSource source) { (void)id, (void)source; }
  // CreateTexture and SetPixelSource in one: the device never holds a copy of the pixels.
  virtual Texture CreateTextureWithSource(const uint8_t* rgba, int width, int height, PixelSource source) {
    Texture t = CreateTexture(rgba, width, height);
    if (t) SetPixelSource(t.id, std::move(source));
    return t;
  }

  // Draws `src` (texture pixels, top-left origin; w or h 0 = whole texture) into `dst` (screen
  // pixels), rotated `degrees` counter-clockwise about the centre of `dst`, multiplied by
  // `tint` (alpha included), in grey when `grey` is set.
  virtual void DrawTexture(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey) = 0;
  // The same, mirrored about the vertical (flipX) or horizontal (flipY) axis of `dst` first.
  // Devices that cannot mirror draw unmirrored.
  virtual void DrawTextureFlipped(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey,
                                  bool flipX, bool flipY) {
    (void)flipX, (void)flipY;
    DrawTexture(id, src, dst, degrees, tint, grey);
  }
  virtual void FillRect(Rect dst, Color color) = 0;  // blended
  virtual void SetClipRect(const Rect* clip) = 0;  // nullptr clears

  // The pixels of the last finished frame, RGBA8, top row first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  virtual int DrawCallsLastFrame() const = 0;

  // ---- device identity, for caches that hold textures per device ----
  // Unique for the run (a new device never reuses an old one's serial, unlike its address).
  uint64_t Serial() const { return serial_; }
  // Called with the serial of every device as it is destroyed (its textures are gone by then).
  using GoneListener = void (*)(uint64_t serial);
  static void AddGoneListener(GoneListener fn) { goneListeners_.push_back(fn); }

 private:
  uint64_t serial_;
  static inline uint64_t nextSerial_ = 1;
  static inline std::vector<GoneListener> goneListeners_;
};

struct DeviceOptions {
  DeviceKind kind = DeviceKind::Window;
  Vec2i size{720, 1280};
  std::string title = "Nimbo Blocks";
};

// Makes the device; on failure (no display) returns nullptr and sets `error`.
std::unique_ptr<RenderDevice> CreateRenderDevice(const DeviceOptions& options, std::string& error);

}  // namespace engine
