/*
 * Takes a device's finished frame as RGBA bytes, wraps them in an SDL surface without copying, and
 * encodes that as a PNG; a separate check counts exact pixel values to tell a flat picture from a
 * drawn one.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

bool SaveScreenshot(RenderDevice& device, const std::string& pngPath, std::string& error) {
  // 1. The pixels.
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!device.ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
    error = device.Kind() == DeviceKind::Null ? "the null render device has no pixels; run with the off-screen device"
                                              : "no finished frame to read yet; draw a frame first";
    return false;
  }
  // 2. A surface over them, written as PNG.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, pngPath.c_str());
  // The surface only borrows rgba's memory, so freeing it leaves the vector intact. It goes before
  // rc is tested, so success and failure both release it.
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write " + pngPath + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool IsMostlyBlank(const std::vector<uint8_t>& rgba, int width, int height, float share) {
  const size_t n = size_t(std::max(0, width)) * size_t(std::max(0, height));
  if (n == 0 || rgba.size() < n * 4) return true;
  std::unordered_map<uint32_t, size_t> counts;
  size_t top = 0;
  for (size_t i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, &rgba[i * 4], 4);
    top = std::max(top, ++counts[v]);
  }
  // With 1000 pixels and a share of 0.99, 991 equal ones make it blank, 990 do not.
  return counts.size() < 3 || double(top) > double(share) * double(n);
}

}  // namespace engine
