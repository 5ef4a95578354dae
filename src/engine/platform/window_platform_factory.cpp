#include "engine/platform/window_platform_factory.h"

namespace vellicor::engine {

// No window platform yet: callers fall back to the headless one.
std::unique_ptr<Platform> create_window_platform(const PlatformOptions& options) {
  (void)options;
  return nullptr;
}

}  // namespace vellicor::engine
