#pragma once
// Screenshots of the last finished frame, and a blank-image check for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderDevice;

// Writes the device's last finished frame as a PNG file. False, with `error` set, when the
// device cannot read its pixels (the null device) or the file cannot be written.
bool SaveScreenshot(RenderDevice& device, const std::string& pngPath, std::string& error);

// True when the image is (nearly) one flat colour: more than `share` of its pixels have the
// most common colour, or it has fewer than three colours in all.
bool IsMostlyBlank(const std::vector<uint8_t>& rgba, int width, int height, float share = 0.99f);

}  // namespace engine
