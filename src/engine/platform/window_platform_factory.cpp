#include "engine/platform/window_platform_factory.h"

#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"

namespace vellicor::engine {

std::unique_ptr<Platform> create_window_platform(const PlatformOptions& options) {
  std::string error;
  std::unique_ptr<SdlWindowPlatform> p = SdlWindowPlatform::create(options, &error);
  if (!p) {
    log_warn("cannot open the window: " + error);
    return nullptr;
  }
  return p;
}

}  // namespace vellicor::engine
