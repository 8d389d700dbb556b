/*
 * Maps the requested kind to a concrete device; the SDL factories receive `error`, while the null
 * device leaves it untouched.
 */
#include <memory>

#include "engine/render/NullDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlDevice.h"

namespace engine {

std::unique_ptr<RenderDevice> CreateRenderDevice(const DeviceOptions& options, std::string& error) {
  switch (options.kind) {
    case DeviceKind::Null: return std::make_unique<NullDevice>(options.size);
    case DeviceKind::Offscreen: return SdlDevice::CreateOffscreen(options.size, error);
    case DeviceKind::Window: return SdlDevice::CreateWindowDevice(options, error);
  }
  // Reached only when `kind` holds a value outside the enumerators, since every case returns.
  error = "unknown render device kind";
  return nullptr;
}

}  // namespace engine
