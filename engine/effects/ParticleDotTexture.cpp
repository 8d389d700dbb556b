/*
 * Computes the dot's pixels on the first request for a device and keeps the texture under the
 * device's serial, so later requests only look it up. A listener drops the entry when its device
 * is gone.
 */
#include "engine/effects/ParticleDotTexture.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

std::unordered_map<uint64_t, Texture>& Dots() {
  static std::unordered_map<uint64_t, Texture> dots;
  return dots;
}

void ForgetDevice(uint64_t serial) { Dots().erase(serial); }

std::vector<uint8_t> DotPixels() {
  constexpr int n = ParticleDotTexture::kSize;
  std::vector<uint8_t> rgba(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so the dot
      // is symmetric.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = d >= 1 ? 0 : 1 - d;
      const float alpha = edge * edge * (3 - 2 * edge);  // smooth fall-off to the rim
      uint8_t* px = &rgba[(y * n + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  }
  return rgba;
}

}  // namespace

Texture ParticleDotTexture::Get(RenderDevice& device) {
  // A static's initialiser runs once, so the listener is added a single time however often Get is
  // called.
  static const bool listening = (RenderDevice::AddGoneListener(&ForgetDevice), true);
  (void)listening;
  auto it = Dots().find(device.Serial());
  if (it != Dots().end()) return it->second;
  const std::vector<uint8_t> rgba = DotPixels();
  Texture t = device.CreateTexture(rgba.data(), kSize, kSize);
  Dots()[device.Serial()] = t;
  return t;
}

}  // namespace engine
