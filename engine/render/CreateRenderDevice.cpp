#include <memory>

#include "engine/render/NullDevice.h"
#include "engine/render/RenderDevice.h"

namespace engine {

std::unique_ptr<RenderDevice> CreateRenderDevice(const DeviceOptions& options, std::string& error) {
  if (options.kind == DeviceKind::Null) return std::make_unique<NullDevice>(options.size);
  error = "only the null render device is built so far";
  return nullptr;
}

}  // namespace engine
