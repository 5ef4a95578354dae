/*
 * Makes the SDL window and returns it as a plain Platform, passing options and error straight
 * through.
 */
#include "engine/platform/window_platform_factory.h"

#include "engine/platform/sdl_window.h"

namespace vellicor::engine {

std::unique_ptr<Platform> create_window_platform(const PlatformOptions& options,
                                                 std::string* error) {
  return SdlWindowPlatform::create(options, error);
}

}  // namespace vellicor::engine
