#pragma once
// TextureCache: textures of the SVG art under assets/, rasterised at the size they are drawn.
//
// A texture is made the first time it is asked for, per (device, file, pixel size). Sizes are
// rounded up to a step (16 px up to 256, 32 up to 512, 64 beyond), so an animated scale makes a
// new raster only now and then, and the few rasters of one picture are reused afterwards. The
// least recently used rasters go when the cache holds more than its byte budget. With the disk
// cache (below), a raster not drawn in a frame goes at the frame's end, the other sizes of a
// picture not drawn in this frame go when a new size is made, and a new scene starts with none.
// A file that is missing or does not parse gives one log line and a magenta placeholder.
// On the null device nothing is decoded: the cache hands out ids of the right size.
//
// For art authors: SDL_image rasterises SVG with nanosvg, which draws paths, basic shapes,
// fills and strokes with opacity, linear and radial gradients (unit-less gradient coordinates
// in bounding-box units are fixed up here) and transforms. It ignores <text>, <use>, <style>
// sheets, clip paths, masks and filters: write shapes, and put styles in attributes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/RenderDevice.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& Instance();

  // `asset` is relative to the assets folder ("art/blocks/blue.svg"), or an absolute path.
  // `pixelWidth` x `pixelHeight` is the size it will be drawn at. The SVG keeps its aspect:
  // the raster fits into the rounded size. The texture stays owned by the cache.
  Texture Svg(RenderDevice& device, const std::string& asset, int pixelWidth, int pixelHeight);
  // The same for a drawer that asks for one picture frame after frame: `slot` remembers the last
  // answer, so that a repeated question builds and hashes no key. Reset the slot when the asset
  // changes.
  struct Slot {
    uint64_t serial = 0, generation = 0;
    int width = 0, height = 0;  // rounded
    Texture texture;
    void* entry = nullptr;
  };
  Texture Svg(RenderDevice& device, const std::string& asset, int pixelWidth, int pixelHeight, Slot& slot);
  Texture Placeholder(RenderDevice& device);
  bool IsPlaceholder(const Texture& texture) const;

  static int RoundUpSize(int pixels);  // the size a raster is made at for a drawn size
  static constexpr int kMaxSize = 4096;

  size_t EntryCount() const;           // rasters held (placeholders excluded)
  size_t Bytes() const;                // their pixel bytes
  void SetByteBudget(size_t bytes);    // default 192 MB
  void Clear();                        // frees every texture it holds
  // Called by the renderer around each drawn frame of the scene with build index `scene`: with
  // the disk cache, the first frame of another scene starts with no raster, and every frame
  // frees at its end the rasters it did not draw.
  void BeginFrame(int scene);
  void EndFrame();

  // Keeps the rasters of SVG files in `dir` as well, so that the next start reads pixels
  // instead of rasterising (a full-screen SVG takes tens of milliseconds). A cached raster is
  // used only while the SVG's size and modification time are those it was made from. Empty:
  // no disk cache (the default).
  static void SetDiskCacheDir(std::string dir);

 private:
  TextureCache();
  uint64_t generation_ = 1;  // changes whenever a raster goes, so that no slot keeps a dead one
  struct Impl;
  Impl* impl_;  // lives for the run
};

// A texture from PNG or JPEG bytes (a downloaded image). The caller owns it (DestroyTexture).
// Returns an empty texture, with `error` set when given, for bytes that are not an image.
Texture TextureFromImageBytes(RenderDevice& device, std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
